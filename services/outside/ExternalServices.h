#pragma once
// The start-up's calls for the outside services beyond ads and analytics: the maker's analytics
// and its prediction events, the SDK initialiser, cross promotion, the daily reminders,
// support, review and share.
//
//   ExternalServices::Install({.serverBase = base, .window = !headless});   // start-up
//   ExternalServices::InstallHooks();        // from LiveFeatureServices::Install
//   ExternalServices::OnFirstSceneStart();   // the first scene
//   ExternalServices::OnTitleScreenShown();  // the login scene shows its start button
#include <cstdint>
#include <string>

class ExternalServices {
public:
    struct Options {
        // The embedded or given game server ("http://127.0.0.1:port"): the default home of the
        // maker's endpoint and of the cross-promotion service when no setting names them.
        std::string serverBase;
        // The window shows what the stand-ins do (notices); headless they are logged.
        bool window = false;
    };
    static constexpr const char* MakerEventsPath = "/maker/events";

    static void Install(const Options& options);
    static void RegisterTemplates();
    // The message catalogue's continuations for these services and the saves they follow:
    // the decoration spends and install events, the prediction events, the reminders after
    // each save of the data manager, the prediction queues with the network client's save.
    static void InstallHooks();
    static void OnFirstSceneStart();
    static void OnTitleScreenShown();

    // The install events of a decoration bought for a slot: variant 0, 1, 2 each have an event
    // of their own; a further variant has none (no event without a name is sent); then always
    // the completion event.
    static void SendSlotInstallAppEvent(int32_t index);
    // The level flow: a level was lost (one after-failure cross promotion may show).
    static void NoteLevelFailed();
    // The life service: the lives left after a life was used.
    static void NoteLifeCount(int32_t lives);
};
