/*
 * Answers the SDK start-up calls by recording them as events through Note, with no valueToSum. The
 * attribution id is the one value held between calls: it is stored first and written when
 * attribution is initialised.
 */
#include "platform/RecordedSdkServices.h"

#include "engine/reactive/Observable.h"

namespace platform {

RecordedSdkServices::RecordedSdkServices(AnalyticsRecorder& recorder, std::string socialAppId)
    : recorder_(recorder), socialAppId_(std::move(socialAppId)) {}

void RecordedSdkServices::Note(const std::string& name, AnalyticsParams params) {
    recorder_.Record({SdkSink, name, std::move(params), std::nullopt});
}

// Records nothing by itself. It has to come before InitializeAttribution, which otherwise notes an
// empty id.
void RecordedSdkServices::SetAttributionCustomUserId(const std::string& userId) {
    customUserId_ = userId;
}

void RecordedSdkServices::InitializeAttribution() {
    Note("attribution_initialized", {{"custom_user_id", customUserId_}});
}

// The event is recorded at once, the callback follows a frame later, and the hide callback is
// never called.
void RecordedSdkServices::InitializeSocial(std::function<void()> onInitComplete, std::function<void(bool)>) {
    Note("social_initialized", {{"app_id", socialAppId_}});
    if (onInitComplete)
        engine::Observable::TimerFrame(1).Subscribe([done = std::move(onInitComplete)](int64_t) { done(); });
}

void RecordedSdkServices::InitializeMakerAnalytics(const std::string& appToken, const std::string& userId) {
    Note("maker_analytics_initialized",
         {{"user_id", userId}, {"app_token_set", std::string(appToken.empty() ? "NO" : "YES")}});
}

}  // namespace platform
