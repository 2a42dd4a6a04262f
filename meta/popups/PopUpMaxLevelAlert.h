#pragma once
// A lobby alert that asks one question and leaves the answer in a flag for its opener: shown when level start
// is pressed after the last level: its play button asks for a random level, which the lobby starts once the
// popup has closed with `IsPlay` set. It drops in from above the screen over 0.5 s and takes no tap until it
// has landed; any other way of closing it (close button, back key) leaves the flag false.
#include "meta/lobby/LobbyDropInAlert.h"

class PopUpMaxLevelAlert : public LobbyDropInAlert {
public:
    static constexpr const char* NAME = "PopUpMaxLevelAlert";
    static void RegisterTemplate();
    // After the active popup, on the dark background; `onClosed` reads the flag.
    static PopUpMaxLevelAlert* Show(std::function<void(PopUpMaxLevelAlert&)> onClosed);

    void OnEnable() override;
    void Play();

    bool IsPlay = false;
};
