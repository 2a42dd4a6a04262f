#pragma once
// Puts the league on the game's seams once at start: the level-start and ranking continuations of
// the message catalogue, the league's values for the analytics events, and the templates of the
// league popups the device opens (tier, invitation, profile, help, the in-level slide).
class LeagueServices {
public:
    static void Install();
    // The popup templates alone (a test that builds popups without the network client).
    static void RegisterTemplates();
};
