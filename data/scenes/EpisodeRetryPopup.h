#pragma once
// Shown when the current episode's bundle could not be loaded at login: "Retry" loads it again,
// "Later" goes on to the lobby, which shows the first episode in its place until the bundle
// arrives. The player's progress on the server is left as it is either way.
#include <functional>

#include "framework/popups/DefaultPopup.h"

class EpisodeRetryPopup : public DefaultPopup {
public:
    static constexpr const char* Template = "EpisodeRetryPopup";
    static void RegisterTemplate();

    // Exactly one of the two runs, once the popup has closed.
    std::function<void()> onRetry;
    std::function<void()> onLater;
    bool retryChosen = false;
};
