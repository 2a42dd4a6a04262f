/*
 * Runs the lobby's league button: countdown text, medal animation, tutorial pointer and presses.
 * SetLeagueButton registers a callback through which the league feeds SetLeagueTimeText, and
 * OnDestroy clears it. SetLeagueAni plays the medal and, after a fresh join, starts
 * CheckLeagueRank, which waits, requests the ranking and then shows either the pointer or the
 * ranking popup. The league objects come from the lobby's services and may be null, so they are
 * checked at each use.
 */
#include "meta/lobby/UILeagueButton.h"

#include "data/bundles/LocalizationText.h"
#include "economy/league/LeagueSystem.h"
#include "economy/live/ContentsData.h"
#include "engine/core/GameObject.h"
#include "engine/io/Audio.h"
#include "engine/io/Preferences.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupManager.h"
#include "framework/util/GlobalFunctions.h"

using namespace VexaFramework::Popup;

UILeagueButton* UILeagueButton::Build(engine::GameObject& button, std::shared_ptr<LobbyContext> lobby) {
    auto* view = button.AddComponent<UILeagueButton>();
    view->lobby.Set(std::move(lobby));
    view->LeagueButtonAni = button.AddComponent<engine::Animator>();
    view->LeagueTimeText = BuildText(button, "LeagueTimeText", "", {0, 36}, {180, 36}, 26, {1, 1, 1, 1});
    view->LeagueTimeText->raycastTarget = false;
    // The pointer hangs above the button, outside the column.
    engine::Image* pointer =
        BuildImage(button, "LeagueButtonTutorial", "ui_tutorial_finger", {-110, 40}, {90, 120}, {1, 1, 1, 1});
    pointer->raycastTarget = false;
    view->LeagueButtonTutorial = pointer->gameObject();
    pointer->gameObject()->SetActive(false);
    auto* canvas = button.AddComponent<engine::Canvas>();
    // A canvas with its own sorting lets the button be raised alone, from order 3 to 30 while the
    // pointer is shown.
    canvas->overrideSorting = true;
    canvas->sortingOrder = DefaultSortingOrder;
    view->sorting = canvas;
    if (auto* press = button.GetComponent<engine::Button>())
        press->onClick.AddListener(view, [view] { view->OnClickLeagueButton(); });
    return view;
}

void UILeagueButton::SetLeagueButton(bool bShow) {
    gameObject()->SetActive(bShow);
    if (!bShow)
        return;
    engine::WeakRef<UILeagueButton> self(this);
    if (LeagueSystem* league = lobby->services.liveLeague()) {
        league->RegAction([self](int32_t seconds) {
            if (UILeagueButton* button = self.Get())
                button->SetLeagueTimeText(seconds);
        });
        // Writes the time at once, so the text does not wait for the league's first callback.
        if (::LeagueInfo* held = LeagueSystem::LeagueInfo())
            SetLeagueTimeText(held->GetLeagueRemainSeconds());
    }
}

void UILeagueButton::SetLeagueTimeText(int32_t seconds) {
    if (engine::Text* text = LeagueTimeText.Get())
        text->set_text(seconds <= 0 ? LocalizationText::GetText("League_Icon_Timeover")
                                    : VexaFramework::GlobalFunctions::GetTimeString(seconds));
}

void UILeagueButton::HideTutorialButton() {
    if (engine::Canvas* canvas = sorting.Get())
        canvas->sortingOrder = DefaultSortingOrder;
    if (engine::GameObject* pointer = LeagueButtonTutorial.Get())
        pointer->SetActive(false);
}

std::string UILeagueButton::MedalTrigger(int32_t tryCount) {
    if (tryCount == 0)
        return "";
    // Counts 1 to 3 have their own trigger and any other nonzero count shares the fourth: 2 gives
    // "btn_League2", 7 gives "btn_League4".
    return "btn_League" + std::to_string(tryCount >= 1 && tryCount <= 3 ? tryCount : 4);
}

void UILeagueButton::SetLeagueAni(int32_t tryCount) {
    // This also skips the join check below, so a fresh join is not acted on until a call with a
    // nonzero count.
    if (tryCount == 0)
        return;
    engine::Audio::PlaySound(MedalSound);
    if (engine::Animator* animator = LeagueButtonAni.Get())
        animator->SetTrigger(MedalTrigger(tryCount));
    ContentsData* live = lobby->services.liveContents();
    ::LeagueInfo* league = live ? live->LeagueInfo() : nullptr;
    if (league && league->IsJustJoined()) {
        league->SetJustJoin();
        StartCoroutine(CheckLeagueRank());
    }
}

engine::Routine UILeagueButton::CheckLeagueRank() {
    co_await engine::WaitForSeconds(2.f);
    // Looked up after the wait, since the league may have gone during those two seconds.
    LeagueSystem* league = lobby->services.liveLeague();
    if (!league)
        co_return;
    engine::WeakRef<UILeagueButton> self(this);
    league->Net_LeagueRanking([self] {
        UILeagueButton* button = self.Get();
        if (!button)
            return;
        PopupManager& popups = button->lobby->services.popups();
        // Open popups are cleared first so that they do not cover the pointer or the ranking.
        popups.ClearAll();
        engine::Preferences& prefs = engine::Preferences::Shared();
        if (prefs.GetInt(TutorialKey, 0) == 0) {
            // The first time, the flag is stored and the routine ends at the pointer without
            // opening the ranking; the player's own press leads on from there. HideTutorialButton
            // reverts both the sorting order and the pointer.
            prefs.SetInt(TutorialKey, 1);
            if (engine::Canvas* canvas = button->sorting.Get())
                canvas->sortingOrder = TutorialSortingOrder;
            if (engine::GameObject* pointer = button->LeagueButtonTutorial.Get())
                pointer->SetActive(true);
            return;
        }
        popups.ShowPopup("PopUpLeagueRank", true);
    });
}

void UILeagueButton::OnClickLeagueButton() {
    // Checked before the pointer is hidden, so an offline press leaves the tutorial in place for
    // the next try.
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        lobby->services.popups().ShowPopup(PopUpHelper::ConnectionLostClass, false);
        return;
    }
    HideTutorialButton();
    ContentsData* live = lobby->services.liveContents();
    // With no league running, a press does no more than remove the pointer.
    if (live && live->IsLeagueOnGoing())
        if (LeagueSystem* league = lobby->services.liveLeague())
            league->OnClickLeagueButton();
}

void UILeagueButton::OnDestroy() {
    // The lobby is going: the league's routine writes no text and claims nothing until the next
    // lobby registers again.
    if (LeagueSystem::HasInstance())
        LeagueSystem::Instance()->ClearAction();
}
