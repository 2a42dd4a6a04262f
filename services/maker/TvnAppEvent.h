#pragma once
// The client of the maker's own analytics endpoint: every event is one JSON object posted to one
// address (a setting), and the answer only tells success or failure. Single instance, kept
// across scenes; the SDK initialiser calls Initialize once at start with the app token.
//
// Every post has a connect time-out and a request time-out, so a server that never answers
// cannot hold an event (and its retry queue) forever. The app token is a setting
// ("makerAnalytics.appToken" or NESTWELL_MAKER_APP_TOKEN) and is never logged.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/services/Singleton.h"
#include "framework/services/TLog.h"

namespace Tolvane::Analytics {

enum class AdType : int32_t { rewarded = 0, interstitial = 1 };
const char* ToString(AdType type);

class TvnAppEvent : public Singleton<TvnAppEvent> {
public:
    using PostCallback = std::function<void(bool success, const std::string& result)>;

    static constexpr const char* AppTokenSetting = "makerAnalytics.appToken";
    static constexpr const char* AppTokenEnv = "NESTWELL_MAKER_APP_TOKEN";
    static constexpr const char* UrlSetting = "makerAnalytics.url";
    static constexpr const char* NotReachable = "NetworkReachability is not reachable";
    static constexpr double ConnectTimeoutSeconds = 5;
    static constexpr double RequestTimeoutSeconds = 10;

    // The app token of the build's settings, or "" when none is set.
    static std::string SettingAppToken();
    // Keeps token and uid (every call replaces them) and posts "user_engagement"; a success
    // sets ISReady.
    static void Initialize(const std::string& token, const std::string& uid);

    // The four base members in their order: token, device_id, custom_user_id, event_name.
    static nlohmann::ordered_json BaseRequest(const std::string& token, const std::string& customUserId,
                                              const std::string& eventName);

    // Posts `paramsJson` to `url` as it stands; `done` (optional) hears once, never inside the
    // call: (false, NotReachable) offline, (false, the status in decimal, "0" without one) on a
    // failure or a time-out, (true, the answer's body) on success.
    void Post(const std::string& url, const std::string& paramsJson, PostCallback done);
    // The prediction events: posted to the endpoint with the caller's callback.
    void PostEvent(const nlohmann::ordered_json& request, PostCallback done);

    void ReportProgress(int32_t step);
    void ReportAdImpression(AdType type);
    void ReportInAppPurchase(const std::string& order_id, const std::string& product_id,
                             const std::string& currency_code, const std::string& currency_price,
                             const std::string& receipt);
    void LogAction(const std::string& actionName, const std::string& actionParam);
    bool CheckUsable();

    // The endpoint's address: the setting when there is one, else what the start-up sets (the
    // embedded server's).
    void SetDefaultBaseURL(std::string url) { defaultBaseURL_ = std::move(url); }
    std::string baseURL() const;

    std::string token;
    std::string uid;
    bool ISReady = false;
    // Seconds to connect and from the connection to the end of the answer.
    double connectTimeout = ConnectTimeoutSeconds;
    double requestTimeout = RequestTimeoutSeconds;

private:
    void PostReport(nlohmann::ordered_json request);

    std::string defaultBaseURL_;
    VexaFramework::TLog myLog{"TvnAppEvent", true};
};

}  // namespace Tolvane::Analytics
