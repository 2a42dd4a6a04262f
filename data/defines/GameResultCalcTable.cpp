/*
 * Works out coin rewards from the lists of the table, keeping each index within its list whatever
 * the length the data gives it.
 */
#include "data/defines/GameResultCalcTable.h"

#include <algorithm>

int32_t GameResultCalcTable::GetCoin(int32_t remainMoves) const {
    if (remainMoveValueList.empty() || remainMoves <= 0)
        return 0;
    const size_t last = remainMoveValueList.size() - 1;
    // With the list {0, 10, 20} and 5 moves left, the index is 2 and GetCoin gives 5 x 20 = 100.
    const size_t index = std::min(static_cast<size_t>(remainMoves), last);
    return remainMoves * remainMoveValueList[index];
}

int32_t GameResultCalcTable::GetRemainSpecialBlockCoin(const std::array<int32_t, 4>& remainSpecials) const {
    int32_t coins = 0;
    // Stops at the shorter of the two, so kinds without a price add nothing.
    for (size_t k = 0; k < remainSpecials.size() && k < remainSpecialBlocks.size(); ++k)
        coins += remainSpecials[k] * remainSpecialBlocks[k];
    return coins;
}

int32_t GameResultCalcTable::GetBasicClearCoin(int32_t difficulty) const {
    if (basicClearCoin.empty())
        return 0;
    const int32_t last = static_cast<int32_t>(basicClearCoin.size()) - 1;
    // Clamped while still signed, so -1 becomes 0 rather than a huge index.
    return basicClearCoin[static_cast<size_t>(std::clamp(difficulty, 0, last))];
}
