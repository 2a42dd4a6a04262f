#pragma once
// Shows its object on the login screen from a start date on (Black Friday's): `expireDate` is an
// ISO 8601 date ("2026-11-27", or with a time and zone), compared with today in universal time.
// A date that cannot be read is an error: it is logged, the check answers none and the object
// stays hidden.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "framework/services/TLog.h"

class StartDateNotifyer : public engine::Component {
public:
    void Start() override;

    // Whether `now` (Unix seconds) is on or after the start date's day; none for a bad date.
    std::optional<bool> CheckDay(int64_t now);
    // The check with the current time; the object shows on yes.
    void Refresh();
    void AddListener(std::function<void()> listener) { _onListener = std::move(listener); }
    void RemoveListener() { _onListener = nullptr; }
    void Notify();

    std::string expireDate;
    int32_t checkInterval = 10;
    std::function<int64_t()> now;

private:
    std::function<void()> _onListener;
    VexaFramework::TLog myLog{"StartDateNotifyer", true};
};
