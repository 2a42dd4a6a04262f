/*
 * Builds and shows the max-level alert, slides it into place and tells the caller how it was
 * closed. Show registers the template, asks the popup manager for the popup and ties onClosed to
 * its closing. Play sets IsPlay and then closes, while the second button only closes, so the
 * callback tells the two answers apart by reading that flag.
 */
#include "meta/PopUpMaxLevelAlert.h"

#include "data/LocalizationText.h"
#include "engine/Screen.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "framework/PopupLayout.h"
#include "framework/PopupLibrary.h"
#include "framework/PopupManager.h"

using namespace VexaFramework::Popup;

namespace {

void BuildPopUpMaxLevelAlert(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_Alert_MaxLevel_Title"),
                                              .message = LocalizationText::GetText("UI_Lobby_MaxLevel"),
                                              .buttons = {LocalizationText::GetText("UI_Alert_MaxLevel_Play"),
                                                          LocalizationText::GetText("UI_Common_Close")}});
    auto* popup = root.AddComponent<PopUpMaxLevelAlert>();
    for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Play(); });
    frame.buttons[1]->onClick.AddListener(popup, [popup] { popup->Close(); });
}

}  // namespace

void PopUpMaxLevelAlert::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildPopUpMaxLevelAlert);
}

// Returns null, and onClosed is not called, when there is no popup library or the manager gives no
// popup.
PopUpMaxLevelAlert* PopUpMaxLevelAlert::Show(std::function<void(PopUpMaxLevelAlert&)> onClosed) {
    RegisterTemplate();
    PopupLibrary* library = PopupLibrary::Instance();
    if (!library)
        return nullptr;
    auto* popup = PopupManager::Instance()->ShowPopup<PopUpMaxLevelAlert>(library->PopUpMaxLevelAlert, true);
    if (popup && onClosed) {
        engine::WeakRef<PopUpMaxLevelAlert> self(popup);
        popup->SetPopupClosedAction([self, onClosed] {
            if (PopUpMaxLevelAlert* p = self.Get())
                onClosed(*p);
        });
    }
    return popup;
}

void PopUpMaxLevelAlert::OnEnable() {
    IsPlay = false;
}

void PopUpMaxLevelAlert::PopupCreated() {
    const float h = static_cast<float>(engine::Screen::height());
    // The start is one and a half screen heights up: a height of 1920 gives 2880, and a height of
    // 0 falls back to 1080 and gives 1620.
    startPos = {0, 1.5f * (h > 0 ? h : 1080.f), 0};
    DefaultPopup::PopupCreated();
}

void PopUpMaxLevelAlert::PlayPopupInAnimation() {
    StopInAnimation();
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetTarget(this);
    seq.Append(
        engine::Tweens::LocalMove(transform(), {0, 0, 0}, DropDuration).SetEase(engine::Ease::OutExpo));
    // The colliders are enabled after the move in the sequence, so the buttons do not take taps
    // from this step before the popup is in place.
    seq.AppendCallback([this] { EnableColliders(); });
    seq.OnComplete([this] { _inAnimation = {}; });
    _inAnimation = seq;
}

void PopUpMaxLevelAlert::Play() {
    IsPlay = true;
    Close();
}
