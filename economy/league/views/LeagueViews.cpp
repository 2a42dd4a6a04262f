/*
 * Gathers the registration of the league's three view templates in one call, which has to come
 * before they are shown.
 */
#include "economy/league/views/LeagueViews.h"

#include "economy/league/views/LeagueRewardFx.h"
#include "economy/league/views/PopupLeagueRanking.h"
#include "economy/league/views/PopupLeagueReward.h"

void LeagueViews::RegisterTemplates() {
    PopupLeagueRanking::RegisterTemplate();
    PopupLeagueReward::RegisterTemplate();
    LeagueRewardFx::RegisterTemplate();
}
