/*
 * Answers queries on the loaded game data and works out the coins of a won level. The single-row
 * lookups scan their list from the front and return the first match as a pointer into this
 * container, valid only until that list changes. Coin values come from gameResultCalcTable, move
 * changes from the two balancing tables.
 */
#include "data/records/GameInfoContainer.h"

#include <algorithm>
#include <tuple>

const ItemInfoDesc* GameInfoContainer::GetItemInfoDesc(int32_t iid) const {
    for (const auto& row : itemInfoDesc)
        if (row.iid == iid)
            return &row;
    return nullptr;
}

// Copies the matching rows in list order, not sorted by their order field; no match gives an empty
// vector.
std::vector<TutorialIngameData> GameInfoContainer::GetTargetTutorials(int32_t gid) const {
    std::vector<TutorialIngameData> rows;
    for (const auto& row : tutorialIngameList)
        if (row.gid == gid)
            rows.push_back(row);
    return rows;
}

const TutorialIngameData* GameInfoContainer::GetIngameTutorialDataByTid(int32_t tid) const {
    for (const auto& row : tutorialIngameList)
        if (row.tid == tid)
            return &row;
    return nullptr;
}

int32_t GameInfoContainer::GetBasicClearCoin(int32_t gameDifficulty) const {
    return gameResultCalcTable.GetBasicClearCoin(gameDifficulty);
}

int32_t GameInfoContainer::GetTableVersion(Enum_TableType type) const {
    if (type == Enum_TableType::GameResulCalcTable)
        return gameResultCalcTable.GetVersion();
    Log().LogError("GetTableVersion failed : {0} is not exist", static_cast<int32_t>(type));
    return -1;
}

int32_t GameInfoContainer::GetGameClearCoin(int32_t moveCount,
                                            const std::array<int32_t, 4>& remainSpecialBlocks,
                                            int32_t difficulty, int32_t partyTimeStep) const {
    static constexpr std::array<float, 4> kPartyTimeFactor{1.0f, 1.3f, 1.5f, 2.0f};
    const int32_t moveCoins = gameResultCalcTable.GetCoin(moveCount);
    const int32_t specialCoins = gameResultCalcTable.GetRemainSpecialBlockCoin(remainSpecialBlocks);
    const int32_t basic = gameResultCalcTable.GetBasicClearCoin(difficulty);
    // A step outside 0 to 3 is clamped, so it cannot index past the table: 7 counts as 3.
    const float factor = kPartyTimeFactor[static_cast<size_t>(std::clamp(partyTimeStep, 0, 3))];
    // The shift halves the basic coins, rounding down. With basic 100, 80 move and block coins and
    // step 2, the bonus is 50 and the result 1.5 * 150 = 225.
    const int32_t bonus = std::min(basic >> 1, moveCoins + specialCoins);
    return static_cast<int32_t>(factor * static_cast<float>(basic + bonus));
}

int32_t GameInfoContainer::GetDynamicBalancingMoveCount(int32_t levelId, int32_t continiousCount,
                                                        bool isFailUser) const {
    return BalancingTables().GetDynamicBalancingMoveCount(levelId, continiousCount, isFailUser);
}

const ADSpec* GameInfoContainer::GetADSpec(int32_t aid) const {
    for (const auto& row : adList)
        if (row.aid == aid)
            return &row;
    return nullptr;
}

bool GameInfoContainer::SameStoredFields(const GameInfoContainer& other) const {
    // std::tie holds references, so nothing is copied. The list matches the NESTWELL_JSON fields
    // of the header; a field added there must be added here too, or its changes go unnoticed.
    auto stored = [](const GameInfoContainer& c) {
        return std::tie(c.localOption, c.optionList, c.shopInfo, c.itemInfoDesc, c.gameResultCalcTable,
                        c.tutorialIngameList, c.gameMoveFail, c.gameMoveSuccess, c.adList, c.SpinRewardInfos,
                        c.SpinInfoContainer);
    };
    return stored(*this) == stored(other);
}
