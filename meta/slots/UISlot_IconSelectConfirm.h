#pragma once
// A slot whose drag handle shows: dropping the handle on the slot opens the variant choice; the
// back key returns to the state before. In the first episodes a finger shows the way.
#include "engine/core/Object.h"
#include "meta/slots/UISlotBase.h"

namespace engine {
class GameObject;
}
class UIDragDrop;

class UISlot_IconSelectConfirm : public UISlotBase {
public:
    // Finds the drag handle under the slot's drag icon and places it (logged when there is none).
    explicit UISlot_IconSelectConfirm(UIEpisodeSlotItem* slotItem);
    void OnEnter() override;
    void OnExit(Enum_TransitionState exitState) override;
    void OnDropSuccess();

    engine::WeakRef<UIDragDrop> uiDragDrop;
    float mySlotAngle = 0;
    engine::WeakRef<engine::GameObject> spawnedDragSlotEffect;
    engine::WeakRef<engine::GameObject> spawnedFinger;
};
