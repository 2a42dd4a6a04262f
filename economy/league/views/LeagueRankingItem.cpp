/*
 * Fills a ranking row from the popup that owns it and steps its rank during the rank move. The
 * member and the reward bundle are read by the same 0-based index, while the two coroutines redraw
 * only the rank through ShowRank.
 */
#include "economy/league/views/LeagueRankingItem.h"

#include "economy/league/views/PopupLeagueRanking.h"

void LeagueRankingItem::onUpdateItem(int32_t index) {
    // The index is stored even when the popup is gone or the index is outside the ranking; the row
    // then keeps its previous look.
    _index = index;
    PopupLeagueRanking* popup = owner.Get();
    if (!popup || index < 0 || index >= static_cast<int32_t>(popup->members().size()))
        return;
    const VexaFramework::Network::LeagueRankMemberData& m = popup->members()[index];
    const LeagueViewContext& context = popup->context();
    const bool isPlayer = LeagueViewRules::IsPlayer(m.tv_uid, context.playerId ? context.playerId() : "");
    ShowMember(m, m.expected_league_result, isPlayer, &context);
    ShowRank(index);
    const auto& rewards = popup->rewards();
    ShowRewardBox(index < kRewardedRanks && index < static_cast<int32_t>(rewards.size()) ? &rewards[index]
                                                                                         : nullptr);
}

engine::Routine LeagueRankingItem::ShowRankFX(int32_t exRank, int32_t nowRank, float time) {
    // Equal ranks would divide by zero, so the single rank shown then gets the whole time. Going
    // from 7 to 3 in 2 s gives steps of 0.5 s.
    const float step = exRank > nowRank ? time / static_cast<float>(exRank - nowRank) : time;
    for (int32_t i = exRank; i >= nowRank; --i) {
        ShowRank(i);
        co_await engine::WaitForSeconds(step);
    }
}

engine::Routine LeagueRankingItem::ShowRankFXDown(int32_t exRank, int32_t nowRank, float time) {
    const float step = nowRank > exRank ? time / static_cast<float>(nowRank - exRank) : time;
    for (int32_t i = exRank; i <= nowRank; ++i) {
        ShowRank(i);
        co_await engine::WaitForSeconds(step);
    }
}
