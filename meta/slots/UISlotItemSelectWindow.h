#pragma once
// The variant window shared by every slot of the lobby: one button per variant of the slot it
// serves (at most five), a confirm and a close button. It reports to the slot it serves: a
// variant index when one is tapped, 999 on a confirm, -1 on a cancel. It opens on the variant the
// room shows (the placed one, or the first of an empty slot). A confirm goes through only once
// the choice can be paid: coins or jewels at least the price (the not-enough popup, and for
// jewels the store, otherwise), a watched video for a video price; a variant bought before in
// this episode is free.
//
//   window->OpenSlotItemSelectWindow(slot, [](int32_t report) { ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "framework/events/Delegate.h"
#include "framework/events/Signal.h"
#include "framework/ui/UIObjectWithEffectBase.h"
#include "meta/lobby/LobbyContext.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine
class DecorationItemSlot;
class UISlotItemSelect;
class UIEffectPlayer;

class UISlotItemSelectWindow : public UIObjectWithEffectBase {
public:
    static constexpr int32_t ConfirmReport = 999;
    static constexpr int32_t CancelReport = -1;

    // Builds the hidden window under `parent`.
    static UISlotItemSelectWindow* Build(engine::GameObject& parent);

    void OpenSlotItemSelectWindow(std::shared_ptr<DecorationItemSlot> slot,
                                  std::function<void(int32_t)> action);
    void Init(const std::shared_ptr<DecorationItemSlot>& slot);
    // A variant button.
    void OnSelectObject(int32_t idx);
    void OnConfirmButton();
    void OnCancelButton();
    // Goes on with the confirm once the chosen variant can be paid.
    void CheckCanConfirm();
    void CheckCanUseCoin(int32_t price);
    void CheckCanUseJewel(int32_t price);
    void CheckCanWatchAD();
    void OnConfirm();
    void Close();
    // Cancels a window open for another slot first; true when it shows the slot of that index.
    bool IsOpen(int32_t slotIdx);
    bool IsSlotOpen() const;
    DecorationItemSlot* SlotInfo() const { return _slotInfo.get(); }
    int32_t CurrentSelectIndex() const { return _currentSelectIndex; }
    void PlayCloseAnimation(std::function<void()> endAnimation) override;

    // Raised when the window opens, with the slot it serves, and when it closes (with no slot):
    // the room slides to keep the slot in view, the all-slot view hides the other slots.
    VexaFramework::Signal<DecorationItemSlot*> OPEN_SLOT_WINDOW{this, "Open_slot_window"};
    VexaFramework::Signal<DecorationItemSlot*> CLOSE_SLOT_WINDOW{this, "Close_slot_window"};

    engine::WeakRef<engine::GameObject> goUIObjects;
    engine::WeakRef<engine::RectTransform> selectMarker;
    std::vector<engine::WeakRef<UISlotItemSelect>> uiSlotItemSelects;
    engine::WeakRef<engine::RectTransform> openEffectPos;
    engine::WeakRef<engine::RectTransform> closeEffectPos;
    std::function<void(int32_t)> currentSelectAction;
    int32_t nCurrentSlotIdx = -1;

    // The lobby this object is part of, handed in by whoever sets it up.
    LobbyContextRef lobby;

private:
    void PlaceMarker(int32_t idx);
    VexaFramework::Delegate<void()> CancelDelegate();
    std::shared_ptr<DecorationItemSlot> _slotInfo;
    int32_t _currentSelectIndex = 0;
    bool _effectsTaken = false;
};
