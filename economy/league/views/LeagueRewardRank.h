#pragma once
// A row of the league result popup: one member of the finished league's final standing with its
// final move and, when it has one, its reward box.
#include <cstdint>

#include "economy/league/views/LeagueMemberRow.h"

class LeagueRewardRank : public LeagueMemberRow {
public:
    void onUpdateItem(const VexaFramework::Network::LeagueRewardListData& member,
                      const VexaFramework::Network::LeagueRewardInfo* reward, int32_t index,
                      const LeagueViewContext& context);

    VexaFramework::Network::LeagueRewardListData _member;
};
