#pragma once
// A row of the ranking popup: shows member `index` of the popup's ranking (as the popup orders
// it), its reward box for the top ten, and counts its rank during the rank move.
#include <cstdint>

#include "economy/league/views/LeagueMemberRow.h"

class PopupLeagueRanking;

class LeagueRankingItem : public LeagueMemberRow {
public:
    // The ranks that show a reward box.
    static constexpr int32_t kRewardedRanks = 10;

    void onUpdateItem(int32_t index);
    // Counts the shown rank from index `exRank` down (ShowRankFX) or up (ShowRankFXDown) to
    // `nowRank` over `time` seconds.
    engine::Routine ShowRankFX(int32_t exRank, int32_t nowRank, float time);
    engine::Routine ShowRankFXDown(int32_t exRank, int32_t nowRank, float time);

    engine::WeakRef<PopupLeagueRanking> owner;
    int32_t _index = -1;
};
