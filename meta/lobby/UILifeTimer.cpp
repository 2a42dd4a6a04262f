/*
 * Keeps the life display current by polling: a routine calls Refresh, waits RefreshInterval and
 * repeats. Refresh picks one of three views, and each view sets the visibility of the same four
 * parts, so nothing of the previous view remains. InitLifeTimer starts the routine and OnDisable
 * forgets it, which is what allows a restart.
 */
#include "meta/lobby/UILifeTimer.h"

#include "data/bundles/LocalizationText.h"
#include "data/defines/DefineValues.h"
#include "economy/BonusLifePopup.h"
#include "economy/LifeSystem.h"
#include "framework/util/GlobalFunctions.h"
#include "services/AppEventManager.h"

void UILifeTimer::InitLifeTimer() {
    // One routine per timer: a second start would only write the same values twice.
    if (_routine)
        return;
    _routine = StartCoroutine(RefreshRoutine());
}

void UILifeTimer::OnDisable() {
    // The owner's routines end when it is disabled; a later start begins a new one.
    _routine = {};
}

LifeSystem* UILifeTimer::Lives() {
    // Fetched on demand and again once the held reference is empty, so a timer started before the
    // life system picks it up on a later refresh.
    if (!_lives)
        _lives = LifeSystem::Instance();
    return _lives.Get();
}

engine::Routine UILifeTimer::RefreshRoutine() {
    for (;;) {
        Refresh();
        // Real time keeps the countdown moving even when game time is slowed or paused.
        co_await engine::WaitForSecondsRealtime(RefreshInterval);
    }
}

void UILifeTimer::Refresh() {
    LifeSystem* lives = Lives();
    if (!lives)
        return;
    // Unlimited time is tested first because it overrides the count. If the maximum were 5, a
    // count of 2 with 60 s of unlimited time shows the unlimited view; when that runs out, 2 < 5
    // gives the countdown.
    if (lives->UnlimitedLifeTimeLeft() > 0)
        UIShowUnlimitedLife();
    else if (lives->CurrentLifeCount() < DefineValues::MAX_LIFE())
        UIShowTimeCounter();
    else
        UIShowMaxLife();
}

namespace {
void SetActive(engine::GameObject* go, bool active) {
    if (go)
        go->SetActive(active);
}
}  // namespace

void UILifeTimer::UIShowUnlimitedLife() {
    LifeSystem* lives = Lives();
    if (engine::Text* t = textTime.Get()) {
        t->gameObject()->SetActive(true);
        t->set_text(
            VexaFramework::GlobalFunctions::GetTimeString(lives ? lives->UnlimitedLifeTimeLeft() : 0));
    }
    if (engine::Text* t = textLifeCount.Get())
        t->gameObject()->SetActive(false);
    SetActive(addLifeButtonObject.Get(), false);
    SetActive(unlimitedIcon.Get(), true);
}

void UILifeTimer::UIShowTimeCounter() {
    LifeSystem* lives = Lives();
    const int32_t count = lives ? lives->CurrentLifeCount() : 0;
    if (engine::Text* t = textTime.Get()) {
        t->gameObject()->SetActive(true);
        t->set_text(VexaFramework::GlobalFunctions::GetTimeString(lives ? lives->lifeRefillTimeRemain : 0));
    }
    if (engine::Text* t = textLifeCount.Get()) {
        t->gameObject()->SetActive(true);
        t->set_text(std::to_string(count));
    }
    // The button is offered only at 0 lives; from 1 up to the maximum the countdown runs without
    // it.
    SetActive(addLifeButtonObject.Get(), count == 0);
    SetActive(unlimitedIcon.Get(), false);
}

void UILifeTimer::UIShowMaxLife() {
    LifeSystem* lives = Lives();
    if (engine::Text* t = textTime.Get()) {
        t->gameObject()->SetActive(true);
        t->set_text(LocalizationText::GetText("UI_Life_Full"));
    }
    if (engine::Text* t = textLifeCount.Get()) {
        t->gameObject()->SetActive(true);
        t->set_text(std::to_string(lives ? lives->CurrentLifeCount() : 0));
    }
    SetActive(addLifeButtonObject.Get(), false);
    SetActive(unlimitedIcon.Get(), false);
}

void UILifeTimer::OnAddLifeButton() {
    LifeSystem* lives = Lives();
    // The count may have risen since the last refresh drew the button, so it is checked again
    // before the popup opens.
    if (lives && lives->CurrentLifeCount() >= 1)
        return;
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::Life);
    BonusLifePopup::ShowLifePopup(nullptr);
}
