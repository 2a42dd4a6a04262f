#pragma once
// The level store kept across scene changes: what the lobby (or --level) hands to the board
// scene. For now the record of the level to play and the start boosters chosen for it; the
// board scene reads both when it loads.
//
//   NestwellGlobalDataStorage::Instance()->loadLevelData = record;
//   NestwellGlobalDataStorage::Instance()->AddBooster({BOOSTER_IID::TNT});
//   world.LoadScene("Ingame_LandScape");
#include "data/LevelData.h"
#include "framework/Singleton.h"
#include "level/StartBoosterTables.h"

class NestwellGlobalDataStorage : public Singleton<NestwellGlobalDataStorage>, public StartBoosterTables {
public:
    LevelData loadLevelData;  // the level to play
};
