/*
 * Compares whole days in universal time when the component starts and sets its object's visibility
 * from the answer. A successful check calls the listener before `Refresh` activates the object.
 */
#include "economy/sales/StartDateNotifyer.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/io/IsoDate.h"

void StartDateNotifyer::Start() {
    Refresh();
}

std::optional<bool> StartDateNotifyer::CheckDay(int64_t nowSeconds) {
    const std::optional<int64_t> start = engine::ParseIsoDateUtc(expireDate);
    if (!start) {
        myLog.LogError("the start date \"" + expireDate + "\" is not an ISO 8601 date");
        return std::nullopt;
    }
    // Days in universal time: today counts from its midnight, the start date from its day's.
    auto day = [](int64_t seconds) { return (seconds >= 0 ? seconds : seconds - 86399) / 86400; };
    // The helper rounds down before 1970 too: -1 s gives (-1 - 86399) / 86400 = -1, where plain
    // division would give day 0.
    if (day(nowSeconds) < day(*start))
        return false;
    Notify();
    return true;
}

void StartDateNotifyer::Refresh() {
    const int64_t seconds = now ? now()
                                : std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
    gameObject()->SetActive(CheckDay(seconds).value_or(false));
}

void StartDateNotifyer::Notify() {
    myLog.Log(" ToDay is that day");
    // Moved out and cleared before the call, so a listener runs once and may register a new one
    // while it runs.
    if (std::function<void()> listener = std::move(_onListener)) {
        _onListener = nullptr;
        listener();
    }
}
