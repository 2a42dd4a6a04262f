#pragma once
// Puts the live features on the network layer's continuations once at start: each feature's
// service installs what the message catalogue hands to it (level-end league and season results,
// party-time state, piggy records, rankings) and the popup templates it opens. Called by the
// game's start-up after the network client is set up.
class LiveFeatureServices {
public:
    static void Install();
    // Once the login reply has been applied (the features take its records).
    static void OnLoginAnswered();
    // When the login scene starts (its screen's feature notices).
    static void OnLoginSceneStart();
};
