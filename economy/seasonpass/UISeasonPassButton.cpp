/*
 * Drives the lobby button from three inputs: the service's time callback, the animation call for
 * added points, and the press. Attach must run first, since it supplies the context and parts the
 * methods use. SetSeasonPassButton then registers the callback, and its ticks land in
 * SetSeasonPassTimeText, which draws the time and handles the season's end. SetSeasonPassAni plays
 * a trigger and starts CheckTrack, which asks StepToOpen whether the track should open. Service,
 * season and parts are looked up at each use and skipped when absent.
 */
#include "economy/seasonpass/UISeasonPassButton.h"

#include "economy/live/ContentsData.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "economy/seasonpass/SeasonPassPopupParts.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "engine/io/Audio.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/util/GlobalFunctions.h"
#include "services/AppEventManager.h"

using namespace VexaFramework::Popup;

UISeasonPassButton* UISeasonPassButton::Attach(engine::GameObject& button) {
    auto* ui = button.AddComponent<UISeasonPassButton>();
    ui->context = SeasonPassContext::OfThisRun();
    ui->SeasonPassButtonAni = button.AddComponent<engine::Animator>();
    engine::Canvas* canvas = button.GetComponent<engine::Canvas>();
    if (!canvas)
        canvas = button.AddComponent<engine::Canvas>();
    // The button needs its own sorting for the order to count apart from its parent: 3 at rest, 50
    // while the tutorial pointer shows.
    canvas->overrideSorting = true;
    canvas->sortingOrder = 3;
    ui->buttonCanvas = canvas;
    ui->SeasonPassTimeText = BuildText(button, "SeasonPassTime", "", {0, 42}, {190, 40}, 28, {1, 1, 1, 1});
    // The text lies over the button, so it must not take the presses meant for it; the same goes
    // for the pointer below.
    ui->SeasonPassTimeText->raycastTarget = false;
    engine::Image* pointer =
        BuildImage(button, "SeasonPassTutorial", "FX_arrow", {0, 110}, {80, 80}, {1, 0.85f, 0.2f, 1});
    pointer->raycastTarget = false;
    pointer->gameObject()->SetActive(false);
    ui->SeasonPassButtonTutorial = pointer->gameObject();
    return ui;
}

void UISeasonPassButton::OnDestroy() {
    if (SeasonPassSystem* system = context.System())
        system->ClearAction();
}

void UISeasonPassButton::SetSeasonPassButton(bool bShow) {
    gameObject()->SetActive(bShow);
    if (!bShow)
        return;
    // The service outlives the lobby's button, so its callback holds a weak reference and does
    // nothing once the button is gone.
    engine::WeakRef<UISeasonPassButton> self(this);
    if (SeasonPassSystem* system = context.System())
        system->RegAction([self](int32_t time) {
            if (UISeasonPassButton* button = self.Get())
                button->SetSeasonPassTimeText(time);
        });
    // Draws the time at once instead of waiting for the next tick. A season already at 0 goes
    // straight into the end handling.
    if (SeasonPassInfo* season = context.Season())
        SetSeasonPassTimeText(season->GetSeasonPassRemainSeconds());
}

void UISeasonPassButton::SetSeasonPassTimeText(int32_t time) {
    if (engine::Text* t = SeasonPassTimeText.Get())
        t->set_text(VexaFramework::GlobalFunctions::GetTimeString(time > 0 ? time : 0));
    if (time > 0 || isCheckNeed)
        return;
    // Set before the popup and the request, so later ticks at 0 stop at the test above. Nothing in
    // this class clears it, so one component handles the end once.
    isCheckNeed = true;
    SeasonPassPopupParts::ShowAfterActive(&PopupLibrary::PopUpSeasonPassEnd);
    if (SeasonPassSystem* system = context.System())
        system->ReinitSeasonPassSystem();
}

void UISeasonPassButton::ShowTutorialButton() {
    SeasonPassSystem* system = context.System();
    if (!system || !system->IsNeedToShowTutorial())
        return;
    if (engine::Canvas* canvas = buttonCanvas.Get())
        canvas->sortingOrder = 50;
    if (engine::GameObject* pointer = SeasonPassButtonTutorial.Get())
        pointer->SetActive(true);
}

void UISeasonPassButton::HideTutorialButton() {
    if (engine::Canvas* canvas = buttonCanvas.Get())
        canvas->sortingOrder = 3;
    if (engine::GameObject* pointer = SeasonPassButtonTutorial.Get())
        pointer->SetActive(false);
}

void UISeasonPassButton::SetSeasonPassAni(int32_t index) {
    // Index 0 means there is nothing to animate: no sound, no trigger and no track check.
    // Otherwise 4 and 2 have their own triggers, and other values, such as 1 or 3, share
    // btn_SeasonPass0.
    if (index == 0)
        return;
    engine::Audio::PlaySound("sfx_reward_medal_absorb");
    if (engine::Animator* animator = SeasonPassButtonAni.Get())
        animator->SetTrigger(index == 4   ? "btn_SeasonPass2"
                             : index == 2 ? "btn_SeasonPass1"
                                          : "btn_SeasonPass0");
    StartCoroutine(CheckTrack());
}

// Finds the highest step reached, which needs need_point to rise along the list. With thresholds
// 10, 30 and 60 and 35 points, step one is passed over because 35 also reaches 30, and the second
// is chosen. Its claimed reward gives 0, even if an earlier one still waits.
int32_t UISeasonPassButton::StepToOpen(const SeasonPassInfo& season) {
    const auto& steps = season.seasonPassProgressDatas;
    for (size_t i = 0; i < steps.size(); ++i) {
        const bool last = i + 1 == steps.size();
        if (season.mySeasonPoint < steps[i].need_point)
            continue;
        if (!last && season.mySeasonPoint >= steps[i + 1].need_point)
            continue;
        return steps[i].received == 0 ? steps[i].step : 0;
    }
    return 0;
}

engine::Routine UISeasonPassButton::CheckTrack() {
    co_await engine::WaitForSecondsRealtime(2.f);
    // Looked up after the wait, because the season may have been replaced or dropped in those two
    // seconds.
    SeasonPassInfo* season = context.Season();
    if (!season || StepToOpen(*season) == 0)
        co_return;
    SeasonPassPopupParts::ShowAfterActive(&PopupLibrary::PopUpSeasonPass);
    AppEventManager::AppEvent_SeasonPass_Step_Level();
}

void UISeasonPassButton::OnClickSeasonPassButton() {
    HideTutorialButton();
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        if (PopupLibrary* library = PopupLibrary::Instance())
            PopupManager::Instance()->ShowPopup(library->PopUpConnectionLost);
        return;
    }
    ContentsData* live = context.live.Get();
    if (live && live->IsSeasonPassOnGoing())
        if (SeasonPassSystem* system = context.System())
            system->OnClickSeasonPassButton();
}
