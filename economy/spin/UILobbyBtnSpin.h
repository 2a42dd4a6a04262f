#pragma once
// The lobby's lucky-spin button: one press in 5 frames; it opens the spin at once, asking the
// server for the spin's table first when the game data holds none (a failed request opens
// nothing).
//
//   UILobbyBtnSpin::Attach(*spinButtonObject);
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class UILobbyBtnSpin : public engine::Component {
public:
    static UILobbyBtnSpin* Attach(engine::GameObject& button);

    void OnClick();
    // Opens the spin once a table is held; `afterActive` waits for the showing popup to close.
    static void ShowSpinPopUp(bool afterActive);
    // Asks for the table when none is held, then opens the spin.
    static void OpenWithTable(bool afterActive);

private:
    int64_t _lastPressFrame = -100;
};
