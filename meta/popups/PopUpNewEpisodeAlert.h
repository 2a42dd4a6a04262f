#pragma once
// A lobby alert that asks one question and leaves the answer in a flag for its opener: shown by the room when
// its episode is complete and a later one is open: its go button asks for the new episode, which the room
// acts on once the popup has closed with `IsGo` set. It drops in from above the screen over 0.5 s and takes
// no tap until it has landed; any other way of closing it (close button, back key) leaves the flag false.
#include "meta/lobby/LobbyDropInAlert.h"

class PopUpNewEpisodeAlert : public LobbyDropInAlert {
public:
    static constexpr const char* NAME = "PopUpNewEpisodeAlert";
    static void RegisterTemplate();
    // After the active popup, on the dark background; `onClosed` reads the flag.
    static PopUpNewEpisodeAlert* Show(std::function<void(PopUpNewEpisodeAlert&)> onClosed);

    void OnEnable() override;
    void GoNewEpisode();

    bool IsGo = false;
};
