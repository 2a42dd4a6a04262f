#pragma once
// One decoration slot on a room (career or special): the placed decoration or the room's before
// picture, the offer icon, the drag handle that installs an item, and the link to the variant
// window. Its five-state machine decides what it shows and what a tap does; it reports taps and
// finished first placements to its room through the callbacks of Init.
//
//   auto* item = world.Instantiate("UIEpisodeSlotItem", view)->GetComponent<UIEpisodeSlotItem>();
//   item->Init(slot, window, cutscene, onSelected, n, onAbleToBePlaced, onConfirmSlotItem);
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "framework/ui/UIObjectWithEffectBase.h"
#include "meta/lobby/LobbyContext.h"
#include "meta/lobby/UIFSM.h"
#include "meta/slots/EnumEpisodeSlotState.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class DecorationItemSlot;
class UICutscene;
class UISlotItemSelectWindow;

class UIEpisodeSlotItem : public UIObjectWithEffectBase {
public:
    using DeleBoolReturnType = std::function<bool(int32_t)>;
    static constexpr const char* TemplateName = "UIEpisodeSlotItem";

    // Registers the slot item's template (picture, tap target, offer icon, drag handle, drop area).
    static void RegisterTemplate();

    // The drag handle's resting place beside its drop area (the area stands at the origin of the
    // drag icon): up and to the left, turned by 45 degrees, so that the area lies straight below
    // the handle in the handle's own frame. The pointer hint and the tutorial finger follow that
    // line from the handle to the area, whichever way the handle is turned for its quadrant.
    static constexpr float kHandleRestX = -250.f;
    static constexpr float kHandleRestY = 225.f;
    static float HandleToAreaDistance();
    static constexpr const char* kDragPointerController = "UIDragPointerHint";

    void Awake() override;

    void Init(std::shared_ptr<DecorationItemSlot> slotInfo, UISlotItemSelectWindow* selectWindow,
              UICutscene* cutscene, std::function<void(int32_t)> onSelected, int32_t nSlotItemListIndex,
              DeleBoolReturnType onAbleToBePlaced, std::function<void()> onConfirmSlotItem);
    // Shows the slot as its record says and chooses NotActivated, IconActivated or ItemSelected.
    void SetSlotAsDefaultState();
    // A tap the room let through: the punch and the current state's tap action (none while not
    // activated).
    void ClickCurrentState();
    // The slot button's click.
    void OnClickIcon();
    bool IsNowSelected() const;
    EnumEpisodeSlotState currentState() const;
    EnumEpisodeSlotState getCurrentState() const { return currentState(); }
    void ChangeState(EnumEpisodeSlotState state);

    void OpenSelectWindow();
    void CloseSelectWindow();
    bool IsOpenSelectWindow();
    // A report of the variant window: a variant index, 999 for confirm, -1 for cancel.
    void OnSelectObject(int32_t idx);
    // The first placement's cutscene: false (and the cutscene player dropped for good) once the
    // slot holds an item, or without a player, or when the slot has no lines (a first placement
    // then confirms once its save has answered); else it plays and the room's confirm waits for it.
    bool PlayCutscene(int32_t nIdx);
    // Whether the slot's placement cutscene has at least one line.
    bool HasPlacementCutscene() const;
    // Previews variant idx in the room (none switches the picture off).
    void SetSlotImage(int32_t idx);
    bool SpawnAnimatedObject(int32_t nIdx);
    void ClearAllAnimatedObj();
    void SetAlphaHitTestMinimumThreshold(engine::Image* image);
    void PlayObjectSelectEffect();
    void PlayInstallCompletedEffect();
    // The clear effect's before and after looks.
    void SetForEpisodeClearEffectHide();
    void SetForEpisodeClearEffectShow();

    DecorationItemSlot* MySlotInfo() const { return mySlotInfo.get(); }
    UISlotItemSelectWindow* SelectWindow() const { return uiSlotItemSelectWindow.Get(); }
    StateMachine::UIFSM& Fsm() { return fsm; }

    engine::WeakRef<engine::RectTransform> goIconGroup;
    engine::WeakRef<engine::GameObject> goIconActivated;
    engine::WeakRef<engine::GameObject> goIconSelectable;
    engine::WeakRef<engine::Image> slotIcon;
    engine::WeakRef<engine::Image> slotIconDrag;
    engine::WeakRef<engine::Image> decorationImage;
    engine::WeakRef<engine::Button> slotButton;
    engine::WeakRef<engine::Text> textItemName;
    engine::WeakRef<engine::Text> textPrice;
    std::function<void(int32_t)> onSelected;
    std::function<void()> onConfirmSlotItem;
    DeleBoolReturnType onAbleToBePlaced;
    int32_t slotItemListIndex = -1;
    // Shares the life of the room's episode record that holds the slot.
    std::shared_ptr<DecorationItemSlot> mySlotInfo;
    engine::WeakRef<UISlotItemSelectWindow> uiSlotItemSelectWindow;
    engine::WeakRef<UICutscene> uiCutscene;
    std::function<void(int32_t)> onSelectWindowSelectionEvent;

    // The lobby this object is part of, handed in by whoever sets it up.
    LobbyContextRef lobby;

private:
    void ShowDecoration(const std::optional<std::string>& sprite, bool nativeSize);
    void StopEffectLater(class UIEffectPlayer* effect, float seconds);
    StateMachine::UIFSM fsm;
};
