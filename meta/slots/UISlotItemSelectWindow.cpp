/*
 * Builds the shared variant window in code and takes one choice at a time through it. Opening
 * stores the slot and its report callback, a tap reports an index, and a confirm passes the
 * payment check before 999 goes out. OnConfirm and OnCancelButton both take the callback out of
 * currentSelectAction before calling it, then Close hides the objects and signals the room.
 * Whether the window is open is read from the active flag of goUIObjects, not from a state of its
 * own. Balances are only compared with prices here; nothing is deducted.
 */
#include "meta/slots/UISlotItemSelectWindow.h"

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "data/episodes/DecorationItemSlot.h"
#include "data/episodes/EpisodeProgressContainer.h"
#include "data/episodes/SpecialEpisodeProgressContainer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/effects/UIEffectPlayer.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLayout.h"
#include "meta/room/ParticlePoolManager.h"
#include "meta/slots/UISlotItemSelect.h"
#include "services/RewardADOffer.h"

namespace {

constexpr float kButtonSide = 190.f;
// Distance between button centres, not the space between buttons: 220 - 190 leaves 30 units free.
constexpr float kButtonGap = 220.f;
// The variants sit left of centre, leaving the panel's right end to OK and close.
constexpr float kButtonsX = -80.f;

// The progress record of the entered episode, from the special or the regular container.
// CheckCanConfirm takes a null record as nothing bought yet.
const EpisodeProgressInfo* ShownRecord() {
    if (DataManager::CurrentEnteredEpisodeType() == EPISODE_TYPE::SPECIAL)
        return DataManager::SpecialEpisodeProgress().CurrentEpisodeProgressInfo();
    return DataManager::EpisodeProgress().CurrentEpisodeProgressInfo();
}

UISlotItemSelect* BuildVariantButton(engine::GameObject& parent, int32_t i) {
    using namespace VexaFramework::Popup;
    // Index 2 is the middle of five: i = 0 gives -2 * 220 - 80 = -520 and i = 4 gives 2 * 220 - 80
    // = 360.
    const float x = (static_cast<float>(i) - 2.f) * kButtonGap + kButtonsX;
    engine::Image* frame = BuildImage(parent, ("Variant" + std::to_string(i)).c_str(), "ui_variant_frame",
                                      {x, 20}, {kButtonSide, kButtonSide}, {1, 0.98f, 0.93f, 1});
    engine::GameObject& go = *frame->gameObject();
    auto* button = go.AddComponent<engine::Button>();
    auto* variant = go.AddComponent<UISlotItemSelect>();
    variant->button = button;
    // Backgrounds for jewel and video prices.
    for (engine::Color c : {engine::Color{0.75f, 0.88f, 1.f, 1}, engine::Color{0.86f, 1.f, 0.8f, 1}}) {
        engine::Image* bg =
            BuildImage(go, "PayBG", "ui_variant_pay_bg", {0, 0}, {kButtonSide - 16, kButtonSide - 16}, c);
        // The decorations take no raycasts, so the frame carrying the button stays the target of a
        // tap.
        bg->raycastTarget = false;
        bg->gameObject()->SetActive(false);
        // The order of this list matters: jewel first, video second. Coin has no background, so
        // the list is one shorter than goPay and the two cannot share an index.
        variant->goPayBG.emplace_back(bg->gameObject());
    }
    engine::Image* icon = BuildImage(go, "IconProp", "", {0, 12}, {140, 140}, engine::Color::white());
    icon->raycastTarget = false;
    variant->iconProp = icon;
    const char* marks[] = {"ui_icon_coin", "ui_icon_jewel", "ui_icon_ad"};
    const engine::Color markColours[] = {
        {0.98f, 0.78f, 0.2f, 1}, {0.35f, 0.7f, 1.f, 1}, {0.45f, 0.8f, 0.35f, 1}};
    // goPay and txtPriceByPayType are filled in step, in the order Coin, Jewel, AD, so one pay
    // type index serves both.
    for (int p = 0; p < 3; ++p) {
        engine::GameObject* pay = engine::GameObject::Create("Pay", &go);
        engine::RectTransform::Ensure(pay)->set_sizeDelta({kButtonSide, 50});
        // -190 / 2 - 10 = -105 puts the row's centre 10 units below the frame's lower edge; being
        // 50 high, the row overlaps that edge.
        pay->transform().set_localPosition({0, -kButtonSide / 2 - 10, 0});
        BuildImage(*pay, "Mark", marks[p], {-50, 0}, {40, 40}, markColours[p])->raycastTarget = false;
        engine::Text* price = BuildText(*pay, "Price", "", {20, 0}, {120, 44}, 30, {0.25f, 0.18f, 0.12f, 1});
        price->raycastTarget = false;
        pay->SetActive(false);
        variant->goPay.emplace_back(pay);
        variant->txtPriceByPayType.emplace_back(price);
    }
    return variant;
}

}  // namespace

// The root carries the component and fills the parent, while everything visible hangs under
// UIObjects, which is what gets switched on and off. The lobby is not set here and must be handed
// in before the first opening, because Init reads it at once.
UISlotItemSelectWindow* UISlotItemSelectWindow::Build(engine::GameObject& parent) {
    using namespace VexaFramework::Popup;
    engine::GameObject* root = engine::GameObject::Create("UISlotItemSelectWindow", &parent);
    auto* rootRect = engine::RectTransform::Ensure(root);
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->set_offsetMin({0, 0});
    rootRect->set_offsetMax({0, 0});
    engine::GameObject* objects = engine::GameObject::Create("UIObjects", root);
    auto* objectsRect = engine::RectTransform::Ensure(objects);
    // Both anchors sit at the parent's bottom centre, so the panel keeps its size and its distance
    // from the lower edge whatever the parent's size.
    objectsRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    objectsRect->set_sizeDelta({1400, 340});
    objectsRect->set_anchoredPosition({0, 200});
    BuildImage(*objects, "Panel", "ui_variant_window", {0, 0}, {1400, 340}, {0.42f, 0.3f, 0.2f, 0.92f});
    auto* window = root->AddComponent<UISlotItemSelectWindow>();
    window->goUIObjects = objects;
    // 24 units larger than a button, so 12 show on each side. It shares its parent with the
    // buttons, which lets PlaceMarker copy their anchored position unchanged.
    engine::Image* marker = BuildImage(*objects, "SelectMarker", "ui_variant_select", {0, 20},
                                       {kButtonSide + 24, kButtonSide + 24}, {1, 0.85f, 0.25f, 1});
    marker->raycastTarget = false;
    window->selectMarker = engine::RectTransform::Get(marker->gameObject());
    // The number of buttons is fixed here; Init hides those the slot has no variant for.
    for (int32_t i = 0; i < 5; ++i) {
        UISlotItemSelect* variant = BuildVariantButton(*objects, i);
        // The index is captured by value, so each listener keeps its own number after the loop
        // moves on.
        variant->button->onClick.AddListener(window, [window, i] { window->OnSelectObject(i); });
        window->uiSlotItemSelects.emplace_back(variant);
    }
    engine::Button* confirm =
        BuildLabelButton(*objects, "ConfirmButton", LocalizationText::GetText("UI_Common_OK"), {590, -20},
                         {160, 120}, {0.38f, 0.75f, 0.36f, 1});
    confirm->onClick.AddListener(window, [window] { window->OnConfirmButton(); });
    engine::Button* close =
        BuildLabelButton(*objects, "CloseButton", "X", {650, 115}, {80, 80}, {0.85f, 0.35f, 0.3f, 1});
    close->onClick.AddListener(window, [window] { window->OnCancelButton(); });
    // The opening effect belongs at the marker and the closing one at the OK button; Init reads
    // both when it fetches the effects.
    window->openEffectPos = engine::RectTransform::Get(marker->gameObject());
    window->closeEffectPos = engine::RectTransform::Get(confirm->gameObject());
    objects->SetActive(false);
    return window;
}

// Wraps the cancel for the registered close event, so that event follows the same path as the
// close button, including the refusal during a tutorial.
VexaFramework::Delegate<void()> UISlotItemSelectWindow::CancelDelegate() {
    return {this, "OnCancelButton", [this] { OnCancelButton(); }};
}

// An index outside the button list, or a button that is gone, leaves the marker where it stands.
void UISlotItemSelectWindow::PlaceMarker(int32_t idx) {
    engine::RectTransform* marker = selectMarker.Get();
    if (!marker || idx < 0 || idx >= static_cast<int32_t>(uiSlotItemSelects.size()))
        return;
    if (UISlotItemSelect* button = uiSlotItemSelects[static_cast<size_t>(idx)].Get())
        if (auto* rect = engine::RectTransform::Get(button->gameObject()))
            marker->set_anchoredPosition(rect->anchoredPosition());
}

// Index, marker and callback are set before Init, because for an empty slot Init selects variant 0
// and that report needs the callback. A callback still held from an earlier slot is replaced
// without a cancel report; IsOpen is the call that cancels another slot's window first.
void UISlotItemSelectWindow::OpenSlotItemSelectWindow(std::shared_ptr<DecorationItemSlot> slot,
                                                      std::function<void(int32_t)> action) {
    if (!slot)
        return;
    const int32_t shown = slot->CurrnetSelectedItemIdx >= 0 ? slot->CurrnetSelectedItemIdx : 0;
    _currentSelectIndex = shown;
    PlaceMarker(shown);
    currentSelectAction = std::move(action);
    if (engine::GameObject* objects = goUIObjects.Get())
        objects->SetActive(true);
    Init(slot);
    RegisterCloseButtonEvent(CancelDelegate());
    UIOpen();
    // Raised last, when the objects are active and the slot is stored, so listeners find SlotInfo
    // and IsSlotOpen already up to date.
    OPEN_SLOT_WINDOW.Emit(_slotInfo.get());
}

void UISlotItemSelectWindow::Init(const std::shared_ptr<DecorationItemSlot>& slot) {
    ParticlePoolManager* particles = lobby->Particles();
    if (!_effectsTaken && particles) {
        // Set only once the lobby has a particle manager, so without one the next opening tries
        // again. It is set ahead of the calls, so an effect that comes back null is not asked for
        // again.
        _effectsTaken = true;
        if (UIEffectPlayer* open =
                particles->PlayParticle(particles->Particle_SlotOpen,
                                        openEffectPos.Get() ? openEffectPos->transform() : nullptr, false)) {
            open->PoolSetting(true, false);
            openEffect = open;
        }
        if (UIEffectPlayer* close = particles->PlayParticle(
                particles->Particle_SlotClose, closeEffectPos.Get() ? closeEffectPos->transform() : nullptr,
                false)) {
            close->PoolSetting(true, false);
            closeEffect = close;
        }
    }
    _slotInfo = slot;
    nCurrentSlotIdx = slot->SlotIndex();
    const int32_t count = static_cast<int32_t>(slot->itemList.size());
    for (int32_t i = 0; i < static_cast<int32_t>(uiSlotItemSelects.size()); ++i) {
        UISlotItemSelect* button = uiSlotItemSelects[static_cast<size_t>(i)].Get();
        if (!button)
            continue;
        // Buttons beyond the slot's variants are not choosable.
        button->gameObject()->SetActive(i < count);
        if (i < count)
            button->SetData(*slot, i);
    }
    // An empty slot shows no variant yet, so the first is reported as if it had been tapped. For a
    // filled slot, opening sends no report.
    if (slot->CurrnetSelectedItemIdx < 0)
        OnSelectObject(0);
}

void UISlotItemSelectWindow::OnSelectObject(int32_t idx) {
    _currentSelectIndex = idx;
    if (!currentSelectAction) {
        myLog.LogError("현재 선택 슬롯 액션이 null일 수 없음. 체크. " + std::to_string(idx));
        return;
    }
    PlaceMarker(idx);
    // Copied rather than moved, since more taps may follow. Calling the copy also keeps the
    // function alive if the call replaces or clears currentSelectAction.
    auto action = currentSelectAction;
    action(idx);
}

void UISlotItemSelectWindow::OnConfirmButton() {
    // Called on the tap itself, ahead of the payment check and whatever its outcome.
    lobby->MoveFirstSlotTutorialNextStep();
    CheckCanConfirm();
}

void UISlotItemSelectWindow::CheckCanConfirm() {
    if (!_slotInfo)
        return;
    // An index without a variant yields no item: it is logged, nothing is reported and the window
    // stays open.
    const std::optional<int32_t> item = _slotInfo->GetItemID(_currentSelectIndex);
    if (!item) {
        myLog.LogError("no variant " + std::to_string(_currentSelectIndex) + " in slot " +
                       std::to_string(_slotInfo->slotID));
        return;
    }
    // Nothing to pay: the variant shown is the placed one, or it was bought before.
    const EpisodeProgressInfo* record = ShownRecord();
    // For an empty slot the placed index is negative, so the first test cannot match and only the
    // purchase record can make the choice free.
    if (_currentSelectIndex == _slotInfo->CurrnetSelectedItemIdx ||
        (record && record->HasBoughtItem(*item))) {
        OnConfirm();
        return;
    }
    const int32_t price = _slotInfo->GetPrice(_currentSelectIndex);
    switch (_slotInfo->GetPayType(_currentSelectIndex)) {
        case EnumSlotPayType::Coin:
            CheckCanUseCoin(price);
            break;
        case EnumSlotPayType::Jewel:
            CheckCanUseJewel(price);
            break;
        case EnumSlotPayType::AD:
            CheckCanWatchAD();
            break;
    }
}

// A balance equal to the price is enough: at a price of 300, 300 coins confirm, while 299 bring
// the popup and the cancel.
void UISlotItemSelectWindow::CheckCanUseCoin(int32_t price) {
    if (DataManager::MyInfo().GetCoin() < price) {
        PopUpHelper::PopUpNotEnoughCoin();
        // During a tutorial this cancel returns early, so the window stays open under the popup.
        OnCancelButton();
        return;
    }
    // The progress pays the coins when it places the choice.
    OnConfirm();
}

void UISlotItemSelectWindow::CheckCanUseJewel(int32_t price) {
    if (DataManager::MyInfo().GetCash() < price) {
        PopUpHelper::PopUpNotEnoughCoin();
        OnCancelButton();
        // The store is opened after the cancel, so outside a tutorial the slot has had its -1
        // report by then.
        PopUpHelper::PopUpJewelStore(EnumGoodsType::Gem, false, true);
        return;
    }
    OnConfirm();
}

void UISlotItemSelectWindow::CheckCanWatchAD() {
    engine::WeakRef<UISlotItemSelectWindow> self = this;
    // Holding the shared pointer keeps the slot alive, so its address cannot pass to another slot
    // and the pointer comparison below really means the same slot.
    std::shared_ptr<DecorationItemSlot> slot = _slotInfo;
    // The index at the time of the request: asking for variant 1 and tapping variant 3 before the
    // answer gives 3 != 1, and nothing is placed.
    const int32_t variant = _currentSelectIndex;
    RewardADOffer::Request(Enum_AD_Type::ADObject, [self, slot, variant](bool watched) {
        UISlotItemSelectWindow* w = self.Get();
        // Placed only for a watched video, and only while the window still offers that choice.
        if (!w || !watched || !w->IsSlotOpen() || w->_slotInfo != slot || w->_currentSelectIndex != variant)
            return;
        w->OnConfirm();
    });
}

// The report goes out before Close, so the window still counts as open while the slot handles 999.
void UISlotItemSelectWindow::OnConfirm() {
    auto action = std::move(currentSelectAction);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. A confirm
    // or cancel made from inside the callback then finds nothing left to report.
    currentSelectAction = nullptr;
    if (action)
        action(ConfirmReport);
    Close();
}

void UISlotItemSelectWindow::OnCancelButton() {
    // This holds for every caller: the close button, IsOpen and a failed payment check alike.
    if (lobby->IsTutorialInProgress())
        return;
    auto action = std::move(currentSelectAction);
    currentSelectAction = nullptr;
    if (action)
        action(CancelReport);
    Close();
}

// Called directly, it drops the callback without any report to the slot. The slot and its index
// stay stored afterwards, so SlotInfo alone does not tell whether the window is open.
void UISlotItemSelectWindow::Close() {
    UIClose();
    currentSelectAction = nullptr;
    if (engine::GameObject* objects = goUIObjects.Get())
        objects->SetActive(false);
    RemoveCloseButtonEvent();
    CLOSE_SLOT_WINDOW.Emit(nullptr);
}

bool UISlotItemSelectWindow::IsOpen(int32_t slotIdx) {
    if (IsSlotOpen() && nCurrentSlotIdx != slotIdx)
        OnCancelButton();
    // Tested afresh, because the cancel may have been refused. Open for slot 4 and asked about
    // slot 2, the answer is false whether the window closed or a tutorial kept it open.
    return IsSlotOpen() && nCurrentSlotIdx == slotIdx;
}

bool UISlotItemSelectWindow::IsSlotOpen() const {
    const engine::GameObject* objects = goUIObjects.Get();
    return objects && objects->activeSelf();
}

// There is no closing animation to wait for, so the end callback runs within this call.
void UISlotItemSelectWindow::PlayCloseAnimation(std::function<void()> endAnimation) {
    if (endAnimation)
        endAnimation();
}
