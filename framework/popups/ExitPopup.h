#pragma once
// The popup that asks whether to quit the game. Its confirm button quits the application; the
// engine calls the same operation when the application quits.
#include "framework/popups/DefaultPopup.h"

class ExitPopup : public DefaultPopup {
public:
    void OnApplicationQuit() override;
};
