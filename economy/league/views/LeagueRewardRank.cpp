/*
 * Fills one result row by handing the member's record, 0-based standing and bundle to the shared
 * row code; a null bundle hides the reward box.
 */
#include "economy/league/views/LeagueRewardRank.h"

void LeagueRewardRank::onUpdateItem(const VexaFramework::Network::LeagueRewardListData& member,
                                    const VexaFramework::Network::LeagueRewardInfo* reward, int32_t index,
                                    const LeagueViewContext& context) {
    // The row keeps its own copy, independent of the caller's list.
    _member = member;
    const bool isPlayer =
        LeagueViewRules::IsPlayer(member.tv_uid, context.playerId ? context.playerId() : "");
    ShowMember(member, member.league_result, isPlayer, &context);
    ShowRank(index);
    ShowRewardBox(reward);
}
