/*
 * Builds and shows the new-episode alert, whose answer the caller reads from the popup once it
 * closes. Show makes sure the template exists before asking the popup manager for the popup, then
 * hands the popup itself to onClosed. IsGo carries the answer: it is cleared on enable and set
 * only on the way through GoNewEpisode.
 */
#include "meta/PopUpNewEpisodeAlert.h"

#include "data/LocalizationText.h"
#include "engine/Screen.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "framework/PopupLayout.h"
#include "framework/PopupLibrary.h"
#include "framework/PopupManager.h"

using namespace VexaFramework::Popup;

namespace {

void BuildPopUpNewEpisodeAlert(engine::GameObject& root) {
    PopupFrame frame =
        BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_Alert_NewEpisode_Title"),
                               .message = LocalizationText::GetText("UI_Alert_NewEpisode_Message"),
                               .buttons = {LocalizationText::GetText("UI_Alert_NewEpisode_Go"),
                                           LocalizationText::GetText("UI_Common_Close")}});
    auto* popup = root.AddComponent<PopUpNewEpisodeAlert>();
    for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
    // The listeners go by position, so they must keep the order of the labels above: the first
    // goes to the episode, the second only closes.
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->GoNewEpisode(); });
    frame.buttons[1]->onClick.AddListener(popup, [popup] { popup->Close(); });
}

}  // namespace

void PopUpNewEpisodeAlert::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildPopUpNewEpisodeAlert);
}

PopUpNewEpisodeAlert* PopUpNewEpisodeAlert::Show(std::function<void(PopUpNewEpisodeAlert&)> onClosed) {
    RegisterTemplate();
    PopupLibrary* library = PopupLibrary::Instance();
    if (!library)
        return nullptr;
    auto* popup =
        PopupManager::Instance()->ShowPopup<PopUpNewEpisodeAlert>(library->PopUpNewEpisodeAlert, true);
    if (popup && onClosed) {
        engine::WeakRef<PopUpNewEpisodeAlert> self(popup);
        popup->SetPopupClosedAction([self, onClosed] {
            if (PopUpNewEpisodeAlert* p = self.Get())
                onClosed(*p);
        });
    }
    return popup;
}

void PopUpNewEpisodeAlert::OnEnable() {
    // Cleared on each enable, so a popup object that is shown again does not carry the answer of
    // its last showing.
    IsGo = false;
}

void PopUpNewEpisodeAlert::PopupCreated() {
    const float h = static_cast<float>(engine::Screen::height());
    startPos = {0, 1.5f * (h > 0 ? h : 1080.f), 0};
    DefaultPopup::PopupCreated();
}

void PopUpNewEpisodeAlert::PlayPopupInAnimation() {
    StopInAnimation();
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetTarget(this);
    seq.Append(
        engine::Tweens::LocalMove(transform(), {0, 0, 0}, DropDuration).SetEase(engine::Ease::OutExpo));
    seq.AppendCallback([this] { EnableColliders(); });
    // Drops the handle of the finished sequence, so that _inAnimation holds one only while the
    // drop is running.
    seq.OnComplete([this] { _inAnimation = {}; });
    _inAnimation = seq;
}

void PopUpNewEpisodeAlert::GoNewEpisode() {
    // Must come before Close, because the closed callback reads IsGo and may run inside that call.
    IsGo = true;
    Close();
}
