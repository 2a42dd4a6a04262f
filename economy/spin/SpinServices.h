#pragma once
// The lucky spin on the game's hooks, once at start: the popup's template, and the store's road
// to the spin (the not-enough-coin popup's button).
class SpinServices {
public:
    static void Install();
    static void RegisterTemplates();
};
