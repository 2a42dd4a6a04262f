#pragma once
// The piggy bank on the game's hooks, once at start: the piggy reply's record into
// `ContentsData`'s piggy, and the popup's template. `RequestInfo` is the lobby's: it asks the
// server at every entry, so the button and the entry popup know the piggy from the first lobby.
#include <functional>

class PiggyBankServices {
public:
    static void Install();
    static void RegisterTemplates();
    // Sends "/ev_piggy_bank/info"; `done` (may be empty) runs once it answered or failed.
    static void RequestInfo(std::function<void()> done);
};
