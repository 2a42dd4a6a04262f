/*
 * Keeps one SDK provider for the world and hands it out by reference. A quiet implementation is in
 * place from construction on, so callers of Provider need no null check.
 */
#include "platform/SdkServices.h"

#include "engine/core/World.h"
#include "engine/reactive/Observable.h"

namespace platform {

namespace {

class QuietSdkServices final : public ISdkServices {
public:
    void SetAttributionCustomUserId(const std::string&) override {}
    void InitializeAttribution() override {}
    // Completion is reported on the next frame, not from inside the call; the callback taking a
    // bool is never run.
    void InitializeSocial(std::function<void()> onInitComplete, std::function<void(bool)>) override {
        if (onInitComplete)
            engine::Observable::TimerFrame(1).Subscribe(
                [done = std::move(onInitComplete)](int64_t) { done(); });
    }
    std::string SocialAppId() const override { return {}; }
    void InitializeMakerAnalytics(const std::string&, const std::string&) override {}
};

}  // namespace

SdkServices::SdkServices(engine::World&) : _provider(std::make_shared<QuietSdkServices>()) {}

void SdkServices::SetProvider(std::shared_ptr<ISdkServices> provider) {
    // Null brings the quiet provider back, so _provider is never empty. A reference obtained from
    // Provider earlier does not keep the replaced object alive.
    _provider = provider ? std::move(provider) : std::make_shared<QuietSdkServices>();
}

ISdkServices& SdkServices::Provider() {
    return *_provider;
}

}  // namespace platform
