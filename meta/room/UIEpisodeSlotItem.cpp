/*
 * Builds a room's decoration slot from code and runs it from its data record. Init stores the
 * callbacks, fills the texts and icons, adds the five states and ends in SetSlotAsDefaultState,
 * which picks the starting state from the record. A tap goes out through onSelected first;
 * ClickCurrentState then hands it to the state machine. Previews, the default look and the clear
 * effect all change the picture through ShowDecoration, which also keeps the tap target at the
 * picture's size. Callbacks given to the variant window, the cutscene and the timer hold weak
 * references, because they can fire after the item is gone.
 */
#include "meta/room/UIEpisodeSlotItem.h"

#include <cmath>
#include <memory>

#include "data/bundles/EpisodeSpriteAtlas.h"
#include "data/episodes/DecorationItemSlot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/effects/UIEffectPlayer.h"
#include "framework/popups/PopupLayout.h"
#include "framework/services/ObjectPool.h"
#include "framework/util/GlobalFunctions.h"
#include "framework/util/StringUtil.h"
#include "meta/lobby/LobbyPlaceholderArt.h"
#include "meta/lobby/UICutscene.h"
#include "meta/room/ParticlePoolManager.h"
#include "meta/room/UIDragDrop.h"
#include "meta/room/UIDropArea.h"
#include "meta/slots/UISlotItemSelectWindow.h"
#include "meta/slots/UISlotOutOfBoundaryChecker.h"
#include "meta/slots/UISlot_IconActivated.h"
#include "meta/slots/UISlot_IconSelectConfirm.h"
#include "meta/slots/UISlot_ItemSelectable.h"
#include "meta/slots/UISlot_ItemSelected.h"
#include "meta/slots/UISlot_NotActivated.h"

using VexaFramework::Pooling::ObjectPoolExtensions;

namespace {

// Decoration pictures keep their own size; a placeholder without a known size gets one the room
// can be read with.
constexpr float kPlaceholderSide = 240.f;

engine::Image* Picture(engine::GameObject& parent, const char* name, const char* sprite,
                       engine::Vector2 position, engine::Vector2 size, engine::Color color) {
    engine::Image* image = VexaFramework::Popup::BuildImage(parent, name, sprite, position, size, color);
    return image;
}

// The pointer hint of a waiting drag handle: chevrons from the handle's edge towards its drop area
// (straight below the handle in the handle's own frame), nudging that way over and over, so that
// the handle reads as something to pull onto the slot.
engine::GameObject* BuildDragPointer(engine::GameObject& handle) {
    engine::GameObject* pointer = engine::GameObject::Create("PointerHint", &handle);
    engine::RectTransform::Ensure(pointer)->set_sizeDelta({0, 0});
    // The resting place (-250, 225) gives a distance of about 336, so the chevrons run from 95 to
    // about 216 below the handle's centre.
    const float gap = UIEpisodeSlotItem::HandleToAreaDistance();
    // From just outside the handle (half its side) to just short of the drop area's rim.
    const float from = 95.f, to = gap - 120.f;
    constexpr int kChevrons = 3;
    for (int i = 0; i < kChevrons; ++i) {
        // Dividing by kChevrons - 1 puts the first chevron on `from` and the last on `to`: y is
        // about -95, -156 and -216, with alpha 0.55, 0.75 and 0.95. The count must therefore stay
        // at two or more.
        const float y = -(from + (to - from) * static_cast<float>(i) / (kChevrons - 1));
        const float alpha = 0.55f + 0.2f * static_cast<float>(i);
        engine::Image* chevron = Picture(*pointer, "PointerChevron", LobbyPlaceholderArt::kDragPointer,
                                         {0, y}, {64, 64}, {1, 1, 1, alpha});
        // The chevrons must not catch the pointer, or they would cover part of what lies beneath
        // them.
        chevron->raycastTarget = false;
        // The chevron's point faces left in its picture; a quarter turn makes it face the area.
        chevron->transform()->set_localEulerAngles({0, 0, 90});
    }
    // The controller is registered under a fixed name and shared by the pointers of all slot
    // items, so only the first one builds it.
    if (!engine::AnimatorController::Find(UIEpisodeSlotItem::kDragPointerController)) {
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->name = UIEpisodeSlotItem::kDragPointerController;
        engine::AnimationClip& nudge = controller->AddClip("Nudge", 1.1f, true);
        // The two tracks split the 1.1 second clip in half: 28 units down, then back to the start.
        // Ending where it began lets the clip repeat without a jump.
        nudge.tracks.push_back(
            engine::AnimationTrack::Move({0, 0, 0}, {0, -28, 0}, 0, 0.55f, engine::AnimationEase::OutQuad));
        nudge.tracks.push_back(engine::AnimationTrack::Move({0, -28, 0}, {0, 0, 0}, 0.55f, 1.1f,
                                                            engine::AnimationEase::InOutQuad));
        controller->defaultClip = "Nudge";
        engine::AnimatorController::Register(controller);
    }
    pointer->AddComponent<engine::Animator>()->SetController(UIEpisodeSlotItem::kDragPointerController);
    return pointer;
}

// Template builder: creates the whole hierarchy with placeholder sizes and stores references to
// its parts in the item. Nothing here depends on a slot record; Init supplies that for each
// instance.
void BuildSlotItem(engine::GameObject& root) {
    using namespace VexaFramework::Popup;
    engine::RectTransform::Ensure(&root)->set_sizeDelta({kPlaceholderSide, kPlaceholderSide});
    engine::Image* decoration = Picture(root, "DecorationImage", "", {0, 0},
                                        {kPlaceholderSide, kPlaceholderSide}, engine::Color::white());
    decoration->raycastTarget = false;
    // The tap target follows the picture's size.
    engine::Image* target =
        Picture(root, "SlotButton", "", {0, 0}, {kPlaceholderSide, kPlaceholderSide}, {1, 1, 1, 0});
    // The button sits on its own transparent picture rather than on the decoration, so the slot
    // can still be tapped while the decoration is switched off.
    auto* button = target->gameObject()->AddComponent<engine::Button>();
    button->transition = engine::SelectableTransition::None;

    engine::GameObject* group = engine::GameObject::Create("IconGroup", &root);
    engine::RectTransform::Ensure(group)->set_sizeDelta({160, 160});
    engine::GameObject* activated = engine::GameObject::Create("IconActivated", group);
    engine::RectTransform::Ensure(activated)->set_sizeDelta({160, 160});
    Picture(*activated, "IconBack", "ui_slot_icon_back", {0, 0}, {170, 170}, {1, 0.97f, 0.88f, 1})
        ->raycastTarget = false;
    engine::Image* icon =
        Picture(*activated, "SlotIcon", "SlotIcon_0", {0, 0}, {130, 130}, {0.98f, 0.74f, 0.3f, 1});
    icon->raycastTarget = false;
    engine::Text* name =
        BuildText(*activated, "ItemName", "", {0, -112}, {360, 50}, 30, {0.25f, 0.18f, 0.12f, 1});
    name->raycastTarget = false;
    engine::Text* price =
        BuildText(*activated, "Price", "", {0, -150}, {260, 40}, 28, {0.55f, 0.4f, 0.1f, 1});
    price->raycastTarget = false;
    // The offer icon taps like the slot.
    auto* iconButton = activated->AddComponent<engine::Button>();
    // The icon's pictures and texts all ignore raycasts, so this transparent image is what gives
    // the offer button a surface to hit.
    engine::Image* iconHit = activated->AddComponent<engine::Image>();
    iconHit->color = {1, 1, 1, 0};
    iconButton->transition = engine::SelectableTransition::None;

    engine::GameObject* selectable = engine::GameObject::Create("IconSelectable", group);
    engine::RectTransform::Ensure(selectable)->set_sizeDelta({160, 160});
    engine::Image* areaImage =
        Picture(*selectable, "DropArea", "ui_slot_drop_area", {0, 0}, {220, 220}, {1, 1, 1, 0.45f});
    areaImage->raycastTarget = false;
    auto* area = areaImage->gameObject()->AddComponent<UIDropArea>();
    engine::Image* handleImage = Picture(*selectable, "DragHandle", "ui_slot_drag_handle",
                                         {UIEpisodeSlotItem::kHandleRestX, UIEpisodeSlotItem::kHandleRestY},
                                         {170, 170}, {0.99f, 0.86f, 0.45f, 1});
    // Turning the handle by 45 degrees makes its own downward direction point right and down,
    // about (0.71, -0.71), which leads from the upper left resting place towards the area at the
    // origin.
    handleImage->transform()->set_localEulerAngles({0, 0, 45});
    engine::Image* dragIcon = Picture(*handleImage->gameObject(), "DragIcon", "SlotIcon_0", {0, 0},
                                      {110, 110}, {0.98f, 0.74f, 0.3f, 1});
    dragIcon->raycastTarget = false;
    engine::GameObject* pointer = BuildDragPointer(*handleImage->gameObject());
    engine::Text* info =
        BuildText(*selectable, "DragInfo", "", {-250, 345}, {360, 50}, 28, {0.25f, 0.18f, 0.12f, 1});
    info->raycastTarget = false;
    auto* handle = handleImage->gameObject()->AddComponent<UIDragDrop>();
    // The handle needs its drop area, pointer, icon and text before it can be dragged, and all
    // four were created above for this item alone.
    handle->targetDropArea = area;
    handle->drapAreaPointer = pointer;
    handle->iconImage = engine::RectTransform::Get(dragIcon->gameObject());
    handle->infoObject = engine::RectTransform::Get(info->gameObject());
    // The drag part starts switched off, so a new item does not show a handle before a state has
    // been chosen.
    selectable->SetActive(false);

    auto* item = root.AddComponent<UIEpisodeSlotItem>();
    item->goIconGroup = engine::RectTransform::Get(group);
    item->goIconActivated = activated;
    item->goIconSelectable = selectable;
    item->slotIcon = icon;
    item->slotIconDrag = dragIcon;
    item->decorationImage = decoration;
    item->slotButton = button;
    item->textItemName = name;
    item->textPrice = price;
    // Both buttons lead to OnClickIcon, so the room gets the same report whether the picture or
    // the offer icon was tapped.
    button->onClick.AddListener(item, [item] { item->OnClickIcon(); });
    iconButton->onClick.AddListener(item, [item] { item->OnClickIcon(); });
}

}  // namespace

// The length of the line from the handle's rest to the origin: the root of 250² + 225², about
// 336.3. Moving the rest position moves the chevrons with it.
float UIEpisodeSlotItem::HandleToAreaDistance() {
    return std::hypot(kHandleRestX, kHandleRestY);
}

void UIEpisodeSlotItem::RegisterTemplate() {
    LobbyPlaceholderArt::Register();
    // Each room may call this, so a template that is already registered is left alone.
    if (!engine::World::HasTemplate(TemplateName))
        engine::World::RegisterTemplate(TemplateName, BuildSlotItem);
}

void UIEpisodeSlotItem::Awake() {
    UIObjectWithEffectBase::Awake();
}

// Prepares one instance for its slot. The callbacks, record and window are stored first because
// the default state chosen at the end reads them. A null record is tolerated: texts, position and
// icons are skipped, and SetSlotAsDefaultState logs an error and leaves the state unchosen.
void UIEpisodeSlotItem::Init(std::shared_ptr<DecorationItemSlot> slotInfo,
                             UISlotItemSelectWindow* selectWindow, UICutscene* cutscene,
                             std::function<void(int32_t)> selected, int32_t nSlotItemListIndex,
                             DeleBoolReturnType ableToBePlaced, std::function<void()> confirmSlotItem) {
    onSelected = std::move(selected);
    onAbleToBePlaced = std::move(ableToBePlaced);
    onConfirmSlotItem = std::move(confirmSlotItem);
    slotItemListIndex = nSlotItemListIndex;
    mySlotInfo = std::move(slotInfo);
    uiSlotItemSelectWindow = selectWindow;
    if (mySlotInfo) {
        const engine::Vector3 pos = mySlotInfo->iconPos;
        engine::RectTransform::Ensure(gameObject())->set_anchoredPosition({pos.x, pos.y});
        if (engine::Text* t = textItemName.Get())
            t->set_text(mySlotInfo->itemName);
        if (engine::Text* t = textPrice.Get())
            t->set_text(YorlUtil::StringUtil::ToMoneyString(mySlotInfo->price));
    }
    SetAlphaHitTestMinimumThreshold(decorationImage.Get());
    // Without an atlas, or without a sprite for the slot's category, both icons keep the
    // SlotIcon_0 picture from the template.
    if (mySlotInfo && mySlotInfo->slotAtlas) {
        if (auto sprite = mySlotInfo->slotAtlas->GetSprite(
                VexaFramework::GlobalFunctions::GetSlotTypeImageName(mySlotInfo->slotCategory))) {
            if (engine::Image* i = slotIcon.Get())
                i->sprite = *sprite;
            if (engine::Image* i = slotIconDrag.Get())
                i->sprite = *sprite;
        }
    }
    uiCutscene = cutscene;
    fsm.AddState(std::make_unique<UISlot_NotActivated>(this));
    fsm.AddState(std::make_unique<UISlot_IconActivated>(this));
    fsm.AddState(std::make_unique<UISlot_IconSelectConfirm>(this));
    // The state's callback may run late, so it holds a weak reference; once the item is gone it
    // answers false, as if there were no cutscene.
    engine::WeakRef<UIEpisodeSlotItem> self = this;
    fsm.AddState(std::make_unique<UISlot_ItemSelectable>(this, [self](int32_t n) {
        UIEpisodeSlotItem* s = self.Get();
        return s && s->PlayCutscene(n);
    }));
    fsm.AddState(std::make_unique<UISlot_ItemSelected>(this));
    // This has to follow the anchored position set above, since the check works on where the icon
    // group really stands. Only the group is shifted; the decoration keeps its place in the room.
    if (UISlotOutOfBoundaryChecker* checker = UISlotOutOfBoundaryChecker::Instance())
        if (engine::RectTransform* group = goIconGroup.Get())
            group->transform()->set_position(checker->CheckOutOfBoundary(group));
    // Comes last because it may enter any of the states just added and calls onAbleToBePlaced.
    SetSlotAsDefaultState();
}

// Switches the picture on or off and sizes it. Without a sprite it returns before the tap target
// is touched, so the target keeps its last size and the empty slot can still be tapped.
void UIEpisodeSlotItem::ShowDecoration(const std::optional<std::string>& sprite, bool nativeSize) {
    engine::Image* image = decorationImage.Get();
    if (!image)
        return;
    if (!sprite) {
        image->sprite.clear();
        image->gameObject()->SetActive(false);
        return;
    }
    image->sprite = *sprite;
    image->gameObject()->SetActive(true);
    if (nativeSize) {
        image->SetNativeSize();
        auto* rect = engine::RectTransform::Get(image->gameObject());
        // A side below 96 is treated as a missing size: 64 x 300 becomes 240 x 240, while 120 x
        // 100 stays as it is.
        if (rect && (rect->sizeDelta().x < 96 || rect->sizeDelta().y < 96))
            rect->set_sizeDelta({kPlaceholderSide, kPlaceholderSide});
    }
    // The tap target covers the picture.
    if (engine::Button* button = slotButton.Get())
        if (auto* target = engine::RectTransform::Get(button->gameObject()))
            if (auto* rect = engine::RectTransform::Get(image->gameObject()))
                target->set_sizeDelta(rect->sizeDelta());
}

void UIEpisodeSlotItem::SetSlotAsDefaultState() {
    if (!mySlotInfo) {
        myLog.LogError("this.mySlotInfo is null");
        return;
    }
    // No value means that there is nothing to draw for the slot's current choice, which
    // ShowDecoration turns into a switched-off picture.
    const std::optional<std::string> picture = mySlotInfo->GetSlotDecorationImage();
    ShowDecoration(picture, true);
    const bool spawned = SpawnAnimatedObject(mySlotInfo->CurrnetSelectedItemIdx);
    if (!picture) {
        // A demolition slot without a picture ends here, before the placed index is looked at and
        // without asking the room whether it can be offered.
        if (mySlotInfo->IsDemolitionSlot()) {
            ChangeState(EnumEpisodeSlotState::NotActivated);
            return;
        }
        // A successful spawn has already removed the earlier animated objects, so clearing is
        // needed only when nothing was spawned; doing it after a spawn would delete the new
        // object.
        if (!spawned)
            ClearAllAnimatedObj();
    } else {
        SetAlphaHitTestMinimumThreshold(decorationImage.Get());
    }
    // Index 0 is a valid variant, so any value from 0 up counts as placed; a negative one means
    // nothing has been chosen yet.
    if (mySlotInfo->CurrnetSelectedItemIdx >= 0) {
        ChangeState(EnumEpisodeSlotState::ItemSelected);
        return;
    }
    // A missing callback counts as not offered, so the slot stays NotActivated.
    const bool offered = onAbleToBePlaced && onAbleToBePlaced(mySlotInfo->slotID);
    ChangeState(offered ? EnumEpisodeSlotState::IconActivated : EnumEpisodeSlotState::NotActivated);
}

// The state IDs are cast straight to the enum and back in ChangeState, so both must use the same
// numbers. Without a current state the answer is NotActivated, which also blocks
// ClickCurrentState.
EnumEpisodeSlotState UIEpisodeSlotItem::currentState() const {
    const StateMachine::UIState* state = fsm.CurrentState();
    return state ? static_cast<EnumEpisodeSlotState>(state->id) : EnumEpisodeSlotState::NotActivated;
}

void UIEpisodeSlotItem::ChangeState(EnumEpisodeSlotState state) {
    fsm.Transition(static_cast<int32_t>(state));
}

bool UIEpisodeSlotItem::IsNowSelected() const {
    const EnumEpisodeSlotState s = currentState();
    return s == EnumEpisodeSlotState::IconSelectConfirm || s == EnumEpisodeSlotState::ItemSelectable;
}

// Reports the list index and changes no state itself; the room decides whether the tap goes on to
// ClickCurrentState. During a tutorial, taps on a slot that is not activated are swallowed here.
void UIEpisodeSlotItem::OnClickIcon() {
    if (lobby->IsTutorialInProgress() && currentState() == EnumEpisodeSlotState::NotActivated)
        return;
    if (onSelected)
        onSelected(slotItemListIndex);
}

void UIEpisodeSlotItem::ClickCurrentState() {
    if (currentState() == EnumEpisodeSlotState::NotActivated)
        return;
    UIOpen();
    fsm.OnClickCurrentState();
}

void UIEpisodeSlotItem::OpenSelectWindow() {
    UISlotItemSelectWindow* window = uiSlotItemSelectWindow.Get();
    if (!window || !mySlotInfo)
        return;
    // The window keeps this callback while it is open, and the item may be destroyed in that time.
    engine::WeakRef<UIEpisodeSlotItem> self = this;
    window->OpenSlotItemSelectWindow(mySlotInfo, [self](int32_t idx) {
        if (UIEpisodeSlotItem* s = self.Get())
            s->OnSelectObject(idx);
    });
}

void UIEpisodeSlotItem::CloseSelectWindow() {
    if (UISlotItemSelectWindow* window = uiSlotItemSelectWindow.Get())
        window->OnCancelButton();
}

bool UIEpisodeSlotItem::IsOpenSelectWindow() {
    UISlotItemSelectWindow* window = uiSlotItemSelectWindow.Get();
    // The window can serve any slot of the room, so being open is not enough; it must be open for
    // this slot's index.
    return window && mySlotInfo && window->IsOpen(mySlotInfo->SlotIndex());
}

void UIEpisodeSlotItem::OnSelectObject(int32_t idx) {
    if (onSelectWindowSelectionEvent) {
        // The handler is called through a copy, because it may replace or clear the member while
        // it runs, and that would destroy the function being executed.
        auto handler = onSelectWindowSelectionEvent;
        handler(idx);
    }
    // Index 2, for example, plays the select effect, while 999 plays the closing animation and the
    // install effect.
    if (idx != 999) {
        PlayObjectSelectEffect();
    } else {
        PlayCloseAnimation(nullptr);
        PlayInstallCompletedEffect();
    }
}

bool UIEpisodeSlotItem::HasPlacementCutscene() const {
    return mySlotInfo && !mySlotInfo->cutscene.cutsceneScripts.empty();
}

// Tries to start the first placement's cutscene and tells the caller whether a confirm will follow
// from it. The argument is unused; the record alone decides.
bool UIEpisodeSlotItem::PlayCutscene(int32_t) {
    if (mySlotInfo && mySlotInfo->CurrnetSelectedItemIdx >= 0) {
        uiCutscene = {};
        return false;
    }
    UICutscene* cutscene = uiCutscene.Get();
    if (!cutscene || !mySlotInfo)
        return false;
    // A slot without lines of its own has nothing to tell: no letterbox, no empty tap hint. The
    // placement completes when its save has answered (`HasPlacementCutscene`).
    if (!HasPlacementCutscene())
        return false;
    // The lines are set before the player opens, and the confirm is queued behind them, so
    // onConfirmSlotItem is not called directly from here.
    cutscene->SetCutSceneInfo(mySlotInfo->cutscene);
    cutscene->UIOpen();
    engine::WeakRef<UIEpisodeSlotItem> self = this;
    cutscene->AddNextOrPlay({this, "ConfirmSlotItem", [self] {
                                 UIEpisodeSlotItem* s = self.Get();
                                 if (s && s->onConfirmSlotItem)
                                     s->onConfirmSlotItem();
                             }});
    return true;
}

void UIEpisodeSlotItem::SetSlotImage(int32_t idx) {
    if (!mySlotInfo)
        return;
    // The index goes only to the picture lookup and the record's chosen item stays unchanged, so
    // SetSlotAsDefaultState can bring back the real look after a preview.
    const std::optional<std::string> picture = mySlotInfo->GetSlotDecorationImage(idx);
    ShowDecoration(picture, true);
    if (!picture)
        return;
    SetAlphaHitTestMinimumThreshold(decorationImage.Get());
    UIObjectWithEffectBase::PlayOpenAnimation(nullptr);
}

bool UIEpisodeSlotItem::SpawnAnimatedObject(int32_t nIdx) {
    if (!mySlotInfo)
        return false;
    const std::optional<std::string> animated = mySlotInfo->TryGetAnimationObj(nIdx);
    // Leaves the present children alone when the variant has no animated object or its template is
    // not registered; the caller decides whether to clear them.
    if (!animated || !engine::World::HasTemplate(*animated))
        return false;
    // Clearing first keeps one animated object per slot, so variants do not pile up on each other.
    ClearAllAnimatedObj();
    engine::Image* image = decorationImage.Get();
    ObjectPoolExtensions::Spawn(*animated, {}, image ? image->transform() : transform());
    return true;
}

void UIEpisodeSlotItem::ClearAllAnimatedObj() {
    engine::Image* image = decorationImage.Get();
    if (!image)
        return;
    engine::Transform* t = image->transform();
    // Counts down so that the remaining indexes stay valid even if a child leaves the list at
    // once. Every child of the decoration image is destroyed, so nothing permanent should be
    // parented there.
    for (int i = t->childCount() - 1; i >= 0; --i)
        engine::World::Current().Destroy(t->GetChild(i)->gameObject());
}

void UIEpisodeSlotItem::SetAlphaHitTestMinimumThreshold(engine::Image* image) {
    if (!image || image->sprite.empty())
        return;
    // Only a picture whose pixels can be read lets taps through its transparent parts.
    const engine::ISpriteInfo* info = engine::Image::spriteInfo();
    engine::Vector2 size;
    // The threshold is just above zero: a fully transparent pixel falls below it, while even the
    // faintest 8-bit alpha, 1/255 or about 0.004, passes. If the size lookup fails, the threshold
    // stays unchanged.
    if (info && info->SpriteSize(image->sprite, size))
        if (engine::Image* own = decorationImage.Get())
            own->alphaHitTestMinimumThreshold = 0.00001f;
}

void UIEpisodeSlotItem::StopEffectLater(UIEffectPlayer* effect, float seconds) {
    if (!effect)
        return;
    engine::WeakRef<UIEffectPlayer> fx = effect;
    engine::Observable::Timer(seconds)
        .Subscribe([fx](int64_t) {
            // Effects are pooled, so one that has already been recycled within the delay must not
            // be stopped again. The timer itself is tied to this item by AddTo.
            if (UIEffectPlayer* e = fx.Get(); e && !e->IsRecycled())
                e->StopEffect(ParticleStopBehavior::StopEmittingAndClear);
        })
        .AddTo(this);
}

void UIEpisodeSlotItem::PlayObjectSelectEffect() {
    // Without a particle manager nothing plays, and StopEffectLater accepts a null effect, so no
    // further check is needed here. The effect is cut off after one second.
    if (ParticlePoolManager* particles = lobby->Particles())
        StopEffectLater(particles->PlayParticle(particles->Particle_Selected, transform(), true), 1.f);
}

void UIEpisodeSlotItem::PlayInstallCompletedEffect() {
    if (ParticlePoolManager* particles = lobby->Particles())
        StopEffectLater(particles->PlayParticle(particles->Particle_Install_Completed, transform(), true),
                        1.f);
}

void UIEpisodeSlotItem::SetForEpisodeClearEffectHide() {
    if (!mySlotInfo)
        return;
    // With no before picture to show, or on a demolition slot, the whole item is switched off
    // rather than only its picture.
    if (!mySlotInfo->hasDefaultImage || mySlotInfo->IsDemolitionSlot()) {
        gameObject()->SetActive(false);
        return;
    }
    ShowDecoration(mySlotInfo->GetDefaultDecorationImage(), true);
}

void UIEpisodeSlotItem::SetForEpisodeClearEffectShow() {
    // A demolition slot returns before the activation below, so one that
    // SetForEpisodeClearEffectHide switched off stays off.
    if (!mySlotInfo || mySlotInfo->IsDemolitionSlot())
        return;
    // Without a default image the earlier call left the picture alone, so switching the object
    // back on is enough. Passing false keeps the picture's present size instead of resetting it to
    // the sprite's own.
    if (mySlotInfo->hasDefaultImage)
        ShowDecoration(mySlotInfo->GetSlotDecorationImage(), false);
    gameObject()->SetActive(true);
}
