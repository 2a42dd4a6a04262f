#pragma once
// The layer of the all-slot view: one progress slot per room slot, taken from its own pool and
// given back when the layer closes, and the star gauge. While the variant window is open only the
// progress slot of the served slot shows.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"
#include "meta/lobby/LobbyContext.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine
class UIEpisodeProgressSlot;
class UIEpisodeSlotItem;
class UISlotItemSelectWindow;
class UITopEpisodeProgress;

class UIEpisodeProgressSlotWindow : public engine::Component {
public:
    // Builds the hidden layer (container, star gauge, back button) under `parent`.
    static UIEpisodeProgressSlotWindow* Build(engine::GameObject& parent, UISlotItemSelectWindow* window);

    void Start() override;

    void Open(const std::vector<engine::WeakRef<UIEpisodeSlotItem>>& slotList);
    void HideSlotsOnExitWindow();
    void HideSlotsExceptSelectedSlot();
    void ShowAllSlots();
    void OnClickSlotIcon(int32_t slotID);
    const std::vector<engine::WeakRef<UIEpisodeProgressSlot>>& CurrentUsedSlots() const {
        return _currentUsedSlots;
    }
    size_t CreatedCount() const { return _createdSlots.size(); }

    engine::WeakRef<UISlotItemSelectWindow> uiSlotItemSelectWindow;
    engine::WeakRef<engine::RectTransform> slotContainer;
    engine::WeakRef<UITopEpisodeProgress> uiTopEpisodeProgress;
    engine::WeakRef<engine::GameObject> goBackButton;

    // The lobby this object is part of, handed in by whoever sets it up.
    LobbyContextRef lobby;

private:
    std::deque<engine::WeakRef<UIEpisodeProgressSlot>> _poolSlots;
    std::vector<engine::WeakRef<UIEpisodeProgressSlot>> _createdSlots;
    std::vector<engine::WeakRef<UIEpisodeProgressSlot>> _currentUsedSlots;
    bool _isOpened = false;
    bool _openedSlotVaraitionWindow = false;
    VexaFramework::Connection _windowOpened;
    VexaFramework::Connection _windowClosed;
};
