/*
 * Keeps the room's slot items scaled and positioned, and switches them in and out of the all-slot
 * mode. Scale is pulled from the screen size on every update. Vertical position is pushed by the
 * variant window's open and close signals, which are connected only while the component is
 * enabled. The mode flag lives on the instance, and the static query finds the view in the current
 * world to read it.
 */
#include "meta/room/UIEpisodeView.h"

#include <algorithm>

#include "data/episodes/DecorationItemSlot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Tweens.h"
#include "meta/room/UIEpisodeProgressSlotWindow.h"
#include "meta/room/UIEpisodeSlotItem.h"
#include "meta/slots/UISlotItemSelectWindow.h"

bool UIEpisodeView::IsAllSlotModeOn() {
    // The mode belongs to the room's view of the current scene, so a new lobby starts with it off.
    const UIEpisodeView* view = engine::World::Current().FindObjectOfType<UIEpisodeView>(true);
    return view && view->_allSlotModeOn;
}

void UIEpisodeView::SetAllSlotModeOn(bool on) {
    _allSlotModeOn = on;
}

void UIEpisodeView::Awake() {
    SetAllSlotModeOn(false);
    FitToScreen();
    if (UIEpisodeProgressSlotWindow* layer = uiEpisodeProgressSlotWindow.Get())
        layer->gameObject()->SetActive(false);
}

// On a disabled view the window is only stored, and OnEnable makes the connections later. An
// enabled view has already had its OnEnable, so it must connect here.
void UIEpisodeView::SetSlotItemSelectWindow(UISlotItemSelectWindow* window) {
    _slotItemSelectWindow = window;
    if (isActiveAndEnabled())
        ListenToWindow();
}

void UIEpisodeView::ListenToWindow() {
    UISlotItemSelectWindow* window = _slotItemSelectWindow.Get();
    if (!window)
        return;
    _windowOpened = window->OPEN_SLOT_WINDOW.Connect(
        this, [this](DecorationItemSlot* slot) { CheckMoveUpAndDown(slot); });
    _windowClosed = window->CLOSE_SLOT_WINDOW.Connect(
        this, [this](DecorationItemSlot* slot) { CheckReturnDefaultPos(slot); });
}

void UIEpisodeView::OnEnable() {
    ListenToWindow();
}

void UIEpisodeView::OnDisable() {
    _windowOpened.Disconnect();
    _windowClosed.Disconnect();
}

// Only items whose state is IconActivated lose their icon object. OnCloseAllProgressSlots applies
// the same test in reverse, so both conditions must stay alike.
void UIEpisodeView::OnShowAllProgressSlots() {
    SetAllSlotModeOn(true);
    lobby->HideObjects();
    if (UIEpisodeProgressSlotWindow* layer = uiEpisodeProgressSlotWindow.Get())
        layer->Open(mySlotList);
    for (auto& ref : mySlotList)
        if (UIEpisodeSlotItem* item = ref.Get();
            item && item->currentState() == EnumEpisodeSlotState::IconActivated)
            if (engine::GameObject* icon = item->goIconActivated.Get())
                icon->SetActive(false);
}

void UIEpisodeView::OnCloseAllProgressSlots() {
    SetAllSlotModeOn(false);
    lobby->ShowObjects(false);
    if (UIEpisodeProgressSlotWindow* layer = uiEpisodeProgressSlotWindow.Get())
        layer->HideSlotsOnExitWindow();
    for (auto& ref : mySlotList)
        if (UIEpisodeSlotItem* item = ref.Get();
            item && item->currentState() == EnumEpisodeSlotState::IconActivated)
            if (engine::GameObject* icon = item->goIconActivated.Get())
                icon->SetActive(true);
}

// References whose item is already gone are skipped, and the list is emptied so that later loops
// find no dead entries.
void UIEpisodeView::ClearSlots() {
    for (auto& ref : mySlotList)
        if (UIEpisodeSlotItem* item = ref.Get())
            engine::World::Current().Destroy(item->gameObject());
    mySlotList.clear();
}

float UIEpisodeView::FitScale(float screenWidth, float screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0)
        return 1;
    // The canvas is 1920 units wide; the lobby's bars keep their height in units, so the room's
    // band between them shrinks faster than the canvas does.
    const float canvasHeight = 1920.f * screenHeight / screenWidth;
    const float band = canvasHeight - LobbyBarsHeight;
    // A 1920x1080 screen gives 710 / 710 = 1. At 2400x1080 the canvas is 864 units high, the band
    // 494, and the scale about 0.70. Taller screens would exceed 1 and are clamped.
    return std::clamp(band / (1080.f - LobbyBarsHeight), 0.5f, 1.f);
}

void UIEpisodeView::FitToScreen() {
    const engine::Vector2 screen = engine::Screen::size();
    const float scale = FitScale(screen.x, screen.y);
    if (transform()->localScale().x != scale)
        transform()->set_localScale({scale, scale, 1});
}

void UIEpisodeView::Update() {
    FitToScreen();
}

float UIEpisodeView::SlideTargetY(float iconPosY, float screenWidth, float screenHeight) {
    if (screenHeight <= 0 || screenWidth / screenHeight <= 1.34f)
        return 0;
    // k is the canvas height at a width of 1920, and d is how much of the 1440-unit room does not
    // fit in it. At 1920x1080, k is 1080 and d is 360, so a slot below -270 gives 180, one above
    // 270 gives -180, and the middle gives 0.
    const float k = 1920.f / screenWidth * screenHeight;
    const float d = 1440.f - k;
    if (iconPosY < -0.25f * screenHeight)
        return d * 0.5f;
    if (iconPosY > 0.25f * screenHeight)
        return d * -0.5f;
    return 0;
}

void UIEpisodeView::SlideTo(float y) {
    // The progress slot layer is a sibling of the view, not its child, so it needs the same tween
    // to stay aligned with the slots.
    engine::Tweens::LocalMoveY(transform(), y, SlideSeconds);
    if (UIEpisodeProgressSlotWindow* layer = uiEpisodeProgressSlotWindow.Get())
        engine::Tweens::LocalMoveY(layer->transform(), y, SlideSeconds);
}

void UIEpisodeView::CheckMoveUpAndDown(DecorationItemSlot* const& slot) {
    if (!slot)
        return;
    const engine::Vector2 screen = engine::Screen::size();
    // This is the test SlideTargetY makes, repeated so that no tween starts on narrow screens. On
    // wider ones a target of 0 still slides, which recentres the room after another slot had moved
    // it.
    if (screen.y <= 0 || screen.x / screen.y <= 1.34f)
        return;
    SlideTo(SlideTargetY(slot->iconPos.y, screen.x, screen.y));
}

void UIEpisodeView::CheckReturnDefaultPos(DecorationItemSlot* const&) {
    if (transform()->localPosition().y != 0)
        SlideTo(0);
}
