#include "services/maker/SDKInitializer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"
#include "platform/SdkServices.h"
#include "services/AnalyticsService.h"
#include "services/AppEventManager.h"
#include "services/PlayerValues.h"
#include "services/maker/TvnAppEvent.h"

void SDKInitializer::CreateSDKInitializer() {
    if (_instance.Get())
        return;
    engine::World& world = engine::World::Current();
    SDKInitializer* initializer = world.FindObjectOfType<SDKInitializer>();
    if (!initializer)
        initializer = engine::GameObject::Create(ObjectName)->AddComponent<SDKInitializer>();
    _instance = initializer;
    initializer->Init();
}

void SDKInitializer::Init() {
    gameObject()->world()->DontDestroyOnLoad(gameObject());
    SingularInit();
    FacebookSDKInit();
    TolvaneAppEventInit();
}

void SDKInitializer::SingularInit() {
    platform::ISdkServices& sdk = gameObject()->world()->GetService<platform::SdkServices>()->Provider();
    sdk.SetAttributionCustomUserId(PlayerValues::DeviceUniqueId());
    sdk.InitializeAttribution();
}

void SDKInitializer::FacebookSDKInit() {
    platform::ISdkServices& sdk = gameObject()->world()->GetService<platform::SdkServices>()->Provider();
    // The launch funnel waits for the social network's sink.
    if (AnalyticsService* analytics = AnalyticsService::Instance())
        analytics->isSinkInitialized = false;
    engine::WeakRef<SDKInitializer> self(this);
    sdk.InitializeSocial(
        [self] {
            if (SDKInitializer* s = self.Get())
                s->OnInitComplete();
        },
        [self](bool shown) {
            if (SDKInitializer* s = self.Get())
                s->OnHideGame(shown);
        });
    myLog.Log("FB.Init() called with " + sdk.SocialAppId());
}

void SDKInitializer::TolvaneAppEventInit() {
    const std::string token = Tolvane::Analytics::TvnAppEvent::SettingAppToken();
    gameObject()->world()->GetService<platform::SdkServices>()->Provider().InitializeMakerAnalytics(token,
                                                                                                    "");
    Tolvane::Analytics::TvnAppEvent::Initialize(token, "");
}

void SDKInitializer::OnInitComplete() {
    myLog.Log("Success - Check log for details");
    if (AnalyticsService* analytics = AnalyticsService::Instance())
        analytics->isSinkInitialized = true;
    if (AppEventManager::IsFirstPlay())
        StartSendAppEvent();
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("00. App Launched");
}

void SDKInitializer::OnHideGame(bool) {}

void SDKInitializer::StartSendAppEvent() {
    if (IsReporting())
        return;
    time = 0;
    AppEventManager::AppEvent_FIRST_SESSION_TIME(time);
    engine::WeakRef<SDKInitializer> self(this);
    _reporter = engine::Observable::Interval(ReportPeriodSeconds, engine::TimeSource::Real)
                    .Subscribe([self](int64_t) {
                        if (SDKInitializer* s = self.Get()) {
                            s->time += 5;
                            AppEventManager::AppEvent_FIRST_SESSION_TIME(s->time);
                        }
                    });
    _reporter.AddTo(this);
}

void SDKInitializer::StopSendAppEvent() {
    _reporter.Dispose();
}

void SDKInitializer::OnApplicationFocus(bool focused) {
    if (!focused)
        StopSendAppEvent();
}

void SDKInitializer::OnApplicationPause(bool paused) {
    if (paused)
        StopSendAppEvent();
}

void SDKInitializer::OnApplicationQuit() {
    StopSendAppEvent();
}

void SDKInitializer::OnDestroy() {
    StopSendAppEvent();
    if (_instance.Get() == this)
        _instance.Reset();
}
