#pragma once
// The league's ranking popup, result popup and reward box as the game registers them.
class LeagueViews {
public:
    // Registers the templates "PopUpLeagueRank", "PopUpLeagueReward" and "PopUpLeagueRewardFX".
    static void RegisterTemplates();
};
