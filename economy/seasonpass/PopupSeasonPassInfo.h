#pragma once
// How the season pass works, opened over the track by its info button: points for a clear and
// for the first and second attempts, the steps, the VIP track. Its button closes it.
#include "framework/popups/DefaultPopup.h"

class PopupSeasonPassInfo : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpSeasonPassInfo";
    static void RegisterTemplate();
};
