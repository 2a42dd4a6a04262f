/*
 * Runs the button from the offer's timer. `Setup` subscribes to the ticks and shows the button,
 * each tick rewrites the time or hides the button at 0, and disabling it drops the subscription.
 * After that the countdown moves again only when `Setup` is called once more.
 */
#include "economy/sales/UILobbyBtnSpecialOffer.h"

#include "data/DataManager.h"
#include "economy/sales/PopupSpecialOffer.h"
#include "economy/sales/SalesContext.h"
#include "engine/core/GameObject.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/services/TimeManager.h"

using VexaFramework::TimeManager;

void UILobbyBtnSpecialOffer::Setup() {
    // The cast drops the fraction, so 0.9 s left counts as 0 and the button stays hidden, which
    // agrees with the test in `Tick`.
    const bool running = static_cast<int32_t>(TimeManager::getRemainTime(PopupSpecialOffer::Timer)) >= 1;
    const bool open = context && DataManager::GameInfo().shopInfo.IsAvailableLevelToShowSPO(
                                     DataManager::MyInfo().GetAvgPayPrice(), context->Level());
    if (!running || !open) {
        gameObject()->SetActive(false);
        return;
    }
    _tick = TimeManager::AddTickListener(PopupSpecialOffer::Timer, this, [this](float left) { Tick(left); });
    gameObject()->SetActive(true);
    // Fills in the time at once instead of waiting for the first tick.
    Tick(TimeManager::getRemainTime(PopupSpecialOffer::Timer));
}

void UILobbyBtnSpecialOffer::Tick(float remainSeconds) {
    const int32_t seconds = static_cast<int32_t>(remainSeconds);
    if (seconds <= 0) {
        gameObject()->SetActive(false);
        return;
    }
    std::string builder;
    if (engine::Text* text = txtTime.Get())
        text->set_text(TimeManager::parseDayHourMinSec(seconds, builder));
    // Exactly 3600 s already counts as the last hour.
    if (seconds <= 3600 && !isOnFx)
        if (engine::GameObject* fx = anim.Get())
            fx->SetActive(true);
}

void UILobbyBtnSpecialOffer::OnDisable() {
    _tick.Disconnect();
}

void UILobbyBtnSpecialOffer::OnClick() {
    if (!context)
        return;
    if (context->Offline()) {
        context->ConnectionLost();
        return;
    }
    if (auto* library = VexaFramework::Popup::PopupLibrary::Instance())
        context->Show(library->PopupSpecialOffer, true);
}
