#pragma once
// Party time on the game's hooks, once at start: the message catalogue's party-time
// continuations (the info reply, the level-end report and reply), analytics' login step, and the
// explanation popup's template. `RequestInfo` is the lobby's: it asks the server at every entry.
#include <functional>

class PartyTimeServices {
public:
    static void Install();
    static void RegisterTemplates();
    // Sends "/ev_one_clear/info"; `done` (may be empty) runs once the reply or the failure came.
    static void RequestInfo(std::function<void()> done);
};
