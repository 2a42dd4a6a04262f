#pragma once
// The SDK initialiser's outside services (attribution, social network, maker analytics) as
// stand-ins that write what they were asked into the analytics recorder (sink "sdk"), so the
// start of a run shows in "analytics.jsonl" beside its events. The social network reports itself
// ready on the next frame. The maker analytics token is a setting and is never recorded.
#include <string>

#include "platform/AnalyticsRecorder.h"
#include "platform/ISdkServices.h"

namespace platform {

class RecordedSdkServices final : public ISdkServices {
public:
    static constexpr const char* SdkSink = "sdk";

    // `recorder` outlives every call made to this provider.
    RecordedSdkServices(AnalyticsRecorder& recorder, std::string socialAppId);

    void SetAttributionCustomUserId(const std::string& userId) override;
    void InitializeAttribution() override;
    void InitializeSocial(std::function<void()> onInitComplete,
                          std::function<void(bool)> onHideGame) override;
    std::string SocialAppId() const override { return socialAppId_; }
    void InitializeMakerAnalytics(const std::string& appToken, const std::string& userId) override;

private:
    void Note(const std::string& name, AnalyticsParams params = {});

    AnalyticsRecorder& recorder_;
    std::string socialAppId_;
    std::string customUserId_;
};

}  // namespace platform
