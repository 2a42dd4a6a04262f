/*
 * Switches the button object on or off at each Setup and, while it is on, mirrors a shared named
 * countdown into its text. Setup asks CheckEnableUser first; only a shown button goes on to
 * AddStarterPackTimer, which subscribes Tick. OnDisable drops that subscription but leaves the
 * countdown itself alone.
 */
#include "economy/sales/LobbyStaterPackButton.h"

#include "data/DataManager.h"
#include "data/defines/LocalDay.h"
#include "economy/sales/PopUpStaterPack.h"
#include "economy/sales/SalesContext.h"
#include "engine/core/GameObject.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/services/TimeManager.h"

using VexaFramework::TimeManager;

bool LobbyStaterPackButton::CheckEnableUser(const UserStatisticInfo& statistics, int32_t level,
                                            int32_t day) const {
    if (statistics.starter_back_last_close_day == day)
        return false;
    // The level test is strict: at level 23 a player still needs a nonzero boughtMove, at 24 no
    // longer.
    return statistics.boughtStartPack == 0 && !isTimeComplete && (level > 23 || statistics.boughtMove != 0);
}

void LobbyStaterPackButton::Setup() {
    const int32_t day = today ? today() : LocalDay::Today();
    const bool show = CheckEnableUser(DataManager::StatisticInfo(), context ? context->Level() : 0, day);
    gameObject()->SetActive(show);
    if (show)
        AddStarterPackTimer();
}

void LobbyStaterPackButton::AddStarterPackTimer() {
    // Without this test a later Setup would add the timer again instead of joining the hour
    // already running.
    if (!TimeManager::Contain(PopUpStaterPack::STATER_PACK_TIMER))
        TimeManager::Add(PopUpStaterPack::STATER_PACK_TIMER, 3600.f, 1.f);
    _tick = TimeManager::AddTickListener(PopUpStaterPack::STATER_PACK_TIMER, this,
                                         [this](float left) { Tick(left); });
    // Fills the text at once rather than at the next tick.
    Tick(TimeManager::getRemainTime(PopUpStaterPack::STATER_PACK_TIMER));
}

void LobbyStaterPackButton::RemoveStarterPackTimer() {
    _tick.Disconnect();
}

void LobbyStaterPackButton::OnDisable() {
    RemoveStarterPackTimer();
}

void LobbyStaterPackButton::Tick(float remainSeconds) {
    engine::Text* text = txtTime.Get();
    if (!text)
        return;
    std::string builder;
    // The cast drops fractions, so 59.9 shows as 59 seconds; zero or less empties the text.
    text->set_text(remainSeconds > 0
                       ? TimeManager::parseHourMinSec(static_cast<int32_t>(remainSeconds), builder)
                       : std::string());
}

void LobbyStaterPackButton::PopUpStarterPack() {
    if (auto* library = VexaFramework::Popup::PopupLibrary::Instance(); library && context)
        context->Show(library->PopUpStaterPack);
}
