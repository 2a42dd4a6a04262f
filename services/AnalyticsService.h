#pragma once
// Where the analytics events go and the little state the reporters keep for the run: the
// recorder that stands in for the outside services, the one parameter map, the first-run flag,
// the cutscene counter and the sound-setting marker. A single-instance service kept across
// scenes, so a new run (a new world) starts clean.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/services/Singleton.h"
#include "platform/AnalyticsRecorder.h"
#include "services/LeagueAnalytics.h"
#include "services/SeasonPassAnalytics.h"

class AnalyticsService : public Singleton<AnalyticsService> {
public:
    // Takes the recorder that every event goes to. Until one is set the events are kept in
    // memory only (a recorder with no file).
    void SetRecorder(std::unique_ptr<platform::AnalyticsRecorder> recorder);
    platform::AnalyticsRecorder& recorder();

    // Whether the app-event sink has finished starting (the SDK initialiser sets it); the launch
    // funnel is dropped until it has.
    bool isSinkInitialized = true;

    // The lives left now; installed by the lives service (economy sits beside services). 0 until then.
    std::function<int32_t()> lifeCount;
    // The name of the device's system language; "English" until the platform installs its own.
    std::function<std::string()> deviceLanguage;

    // The season pass's values, or none while it is not initialised; installed by the season pass.
    std::function<std::optional<SeasonPassAnalytics>()> seasonPass;

    // The league's values, or none without a league record; installed by the league.
    std::function<std::optional<LeagueAnalytics>()> league;
    // Whether the player is logged in with the social network ("Facebook" or "Guest" in events).
    std::function<bool()> socialLoggedIn;
    // The store's price of a product (0 while the store is not ready); installed by the store.
    std::function<double(const std::string& productID)> productPrice;
    // Party time's streak step from the login data, or none when that data is missing.
    std::function<std::optional<int32_t>()> partyTimeLoginStep;

    platform::AnalyticsParams dicParam;
    bool isFirstPlay = false;
    int32_t cutscentCounter = 0;
    bool Already__SOUND_SETTING_SEND_ON_LOBBY = false;

private:
    std::unique_ptr<platform::AnalyticsRecorder> recorder_;
};
