#pragma once
// Starts the outside services at the very beginning of the game: attribution (with the device's
// unique id as its custom user id), the social network, and the maker analytics client (with the
// app token of the settings). Once the social network is ready it reports the first launch step
// and, on the first run, the play time every 5 seconds ("FIRST_SESSION_TIME").
//
// The play-time reporter belongs to the first session: it stops when the game first loses focus,
// is paused or quits, and with its object. It never runs on a later run.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"
#include "framework/services/TLog.h"

class SDKInitializer : public engine::Component {
public:
    static constexpr const char* ObjectName = "_SDKInitializer";
    static constexpr float ReportPeriodSeconds = 5.f;

    // Does nothing when an initialiser exists; else takes the one in the scene or makes
    // "_SDKInitializer", keeps it across scenes and runs Init.
    static void CreateSDKInitializer();
    static SDKInitializer* Instance() { return _instance.Get(); }

    void Init();
    void SingularInit();
    void FacebookSDKInit();
    void TolvaneAppEventInit();
    void OnInitComplete();
    void OnHideGame(bool isGameShown);

    bool IsReporting() const { return static_cast<bool>(_reporter) && !_reporter.IsDisposed(); }
    int32_t time = 0;

    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void StartSendAppEvent();
    void StopSendAppEvent();

    engine::Disposable _reporter;
    VexaFramework::TLog myLog{"SDKInitializer", true};
    static inline engine::WeakRef<SDKInitializer> _instance;
};
