#pragma once
// The league views' road to a screen of level play, which sits above the economy: the level-start
// popup that the ranking's continue button leads to. The lobby installs it (absent: continue only
// closes the ranking).
#include <functional>

#include "framework/services/Singleton.h"

class LeagueViewLinks : public Singleton<LeagueViewLinks> {
public:
    // Opens the level-start popup of the player's current level.
    std::function<void()> showLevelStartPopup;
};
