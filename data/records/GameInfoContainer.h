#pragma once
// The game data from the server, "cacheGameInfo.dat": option rows, the store catalogue, item
// descriptions, the clear-coin table, in-level tutorial rows, the two move-balancing tables,
// advertisement placements and the lucky-spin table. The login reply's `game_spec` carries the same
// JSON shape. `localOption` holds this device's sound switches and survives every login.
#include <array>
#include <cstdint>
#include <vector>

#include "data/defines/DefineValues.h"
#include "data/defines/GameResultCalcTable.h"
#include "data/records/AdPlacementRows.h"
#include "data/records/DynamicBalancingData.h"
#include "data/records/GameInfoRecords.h"
#include "data/records/ShopInfo.h"
#include "data/records/SpinRewardInfo.h"
#include "framework/util/DataContainerBase.h"

class GameInfoContainer : public VexaFramework::DataContainer<GameInfoContainer> {
public:
    GameInfoContainer()
        : DataContainer(DefineValues::GameInfoCompression, DefineValues::DEF_GameInfoCacheFileName) {}

    LocalGameOption localOption;
    std::vector<OptionInfo> optionList;
    ShopInfo shopInfo;
    std::vector<ItemInfoDesc> itemInfoDesc;
    GameResultCalcTable gameResultCalcTable;
    std::vector<TutorialIngameData> tutorialIngameList;
    std::vector<DynamicBalancingData> gameMoveFail;
    std::vector<DynamicBalancingData> gameMoveSuccess;
    std::vector<ADSpec> adList;
    std::vector<SpinRewardInfo> SpinRewardInfos;
    ::SpinInfoContainer SpinInfoContainer;

    const ItemInfoDesc* GetItemInfoDesc(int32_t iid) const;
    std::vector<TutorialIngameData> GetTargetTutorials(int32_t gid) const;
    const TutorialIngameData* GetIngameTutorialDataByTid(int32_t tid) const;
    int32_t GetBasicClearCoin(int32_t gameDifficulty) const;
    // The clear-coin table's version; -1 with an error line for any other table.
    int32_t GetTableVersion(Enum_TableType type) const;
    // The clear coins of a won level: the party-time factor of `partyTimeStep` (0 to 3; 0 when
    // party time is off) times (basic coins + the smaller of half the basic coins and the move and
    // special-block coins), in single precision, truncated.
    int32_t GetGameClearCoin(int32_t moveCount, const std::array<int32_t, 4>& remainSpecialBlocks,
                             int32_t difficulty, int32_t partyTimeStep = 0) const;
    // The move change of a streak (see DynamicBalancingTables).
    int32_t GetDynamicBalancingMoveCount(int32_t levelId, int32_t continiousCount, bool isFailUser) const;
    DynamicBalancingTables BalancingTables() const { return {gameMoveFail, gameMoveSuccess}; }
    // The row of an advertisement placement, or null.
    const ADSpec* GetADSpec(int32_t aid) const;

    // Whether the stored fields (what the file holds) equal another container's.
    bool SameStoredFields(const GameInfoContainer& other) const;
};
NESTWELL_JSON(GameInfoContainer, localOption, optionList, shopInfo, itemInfoDesc, gameResultCalcTable,
              tutorialIngameList, gameMoveFail, gameMoveSuccess, adList, SpinRewardInfos, SpinInfoContainer)
