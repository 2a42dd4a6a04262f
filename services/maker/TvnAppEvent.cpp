#include "services/maker/TvnAppEvent.h"

#include "engine/core/World.h"
#include "engine/io/HttpClient.h"
#include "framework/services/Settings.h"
#include "services/PlayerValues.h"

namespace Tolvane::Analytics {

const char* ToString(AdType type) {
    return type == AdType::interstitial ? "interstitial" : "rewarded";
}

std::string TvnAppEvent::SettingAppToken() {
    return VexaFramework::Settings::GetText(AppTokenSetting, AppTokenEnv).value_or("");
}

std::string TvnAppEvent::baseURL() const {
    if (std::optional<std::string> url = VexaFramework::Settings::GetText(UrlSetting, "NESTWELL_MAKER_URL"))
        return *url;
    return defaultBaseURL_;
}

void TvnAppEvent::Initialize(const std::string& token, const std::string& uid) {
    TvnAppEvent* client = Instance();
    if (!client)
        return;
    client->token = token;
    client->uid = uid;
    nlohmann::ordered_json request = BaseRequest(token, uid, "user_engagement");
    request["event_params"] = "";
    engine::WeakRef<TvnAppEvent> self(client);
    client->Post(client->baseURL(), request.dump(), [self](bool success, const std::string&) {
        if (TvnAppEvent* c = self.Get(); c && success)
            c->ISReady = true;
    });
}

nlohmann::ordered_json TvnAppEvent::BaseRequest(const std::string& token, const std::string& customUserId,
                                                const std::string& eventName) {
    nlohmann::ordered_json request;
    request["token"] = token;
    request["device_id"] = PlayerValues::DeviceUniqueId();
    request["custom_user_id"] = customUserId;
    request["event_name"] = eventName;
    return request;
}

void TvnAppEvent::Post(const std::string& url, const std::string& paramsJson, PostCallback done) {
    auto http = engine::World::Current().GetService<engine::HttpClient>();
    if (url.empty()) {
        // No endpoint in this build: the post fails as a transport failure would.
        http->Defer([done = std::move(done)] {
            if (done)
                done(false, "0");
        });
        return;
    }
    engine::HttpOptions options;
    options.connectTimeout = connectTimeout;
    options.timeout = requestTimeout;
    http->PostJson(url, paramsJson, options, [done = std::move(done)](const engine::HttpResponse& reply) {
        if (!done)
            return;
        if (reply.ok())
            done(true, reply.body);
        else if (reply.failure == engine::HttpFailure::Offline)
            done(false, NotReachable);
        else
            done(false, std::to_string(reply.status));
    });
}

void TvnAppEvent::PostEvent(const nlohmann::ordered_json& request, PostCallback done) {
    Post(baseURL(), request.dump(), std::move(done));
}

bool TvnAppEvent::CheckUsable() {
    if (token.empty()) {
        myLog.LogError("Initialize 를 먼저 수행하세요.");
        return false;
    }
    return true;
}

void TvnAppEvent::PostReport(nlohmann::ordered_json request) {
    PostEvent(request, [](bool, const std::string&) {});
}

void TvnAppEvent::ReportProgress(int32_t step) {
    if (!CheckUsable())
        return;
    nlohmann::ordered_json request = BaseRequest(token, uid, "progress");
    request["event_params"] = {{"step", step}};
    PostReport(std::move(request));
}

void TvnAppEvent::ReportAdImpression(AdType type) {
    if (!CheckUsable())
        return;
    nlohmann::ordered_json request = BaseRequest(token, uid, "ad_impression");
    request["event_params"] = {{"type", ToString(type)}};
    PostReport(std::move(request));
}

void TvnAppEvent::ReportInAppPurchase(const std::string& order_id, const std::string& product_id,
                                      const std::string& currency_code, const std::string& currency_price,
                                      const std::string& receipt) {
    if (!CheckUsable())
        return;
    nlohmann::ordered_json request = BaseRequest(token, uid, "inapp_purchase");
    nlohmann::ordered_json params;
    params["order_id"] = order_id;
    params["product_id"] = product_id;
    params["currency_code"] = currency_code;
    params["currency_price"] = currency_price;
    params["receipt"] = receipt;
    request["event_params"] = std::move(params);
    PostReport(std::move(request));
}

void TvnAppEvent::LogAction(const std::string& actionName, const std::string& actionParam) {
    if (!CheckUsable())
        return;
    nlohmann::ordered_json request = BaseRequest(token, uid, actionName);
    request["event_params"] = actionParam;
    PostReport(std::move(request));
}

}  // namespace Tolvane::Analytics
