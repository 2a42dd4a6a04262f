#pragma once
// The level-start popup in its plain form: the level's number and goals, "Play" and "Close".
// Play spends a life (none spent during unlimited life; nothing happens without one), puts the
// record into the level store, reports the start to the server with the chosen boosters and
// loads the board scene. Closing without playing drops the start choices (boosters, pending
// advertisement moves), so that nothing chosen here is reported or placed at a later start.
//
//   LevelStartPopup::Open(*DataManager::LevelData().GetLevelData(level));
#include "data/LevelData.h"

class PlainLevelPopup;

class LevelStartPopup {
public:
    static inline const char* const NAME = "LevelStartPopup";

    static void RegisterTemplate();
    static PlainLevelPopup* Open(const LevelData& level);
    // The start itself; false (nothing changed) when no life can be spent.
    static bool StartLevel(const LevelData& level);
    // The level-start message reads the store's chosen boosters through this hook.
    static void InstallStartChoicesHook();
};
