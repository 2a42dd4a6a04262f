#pragma once
// What the season pass's popups and rows work with, handed to each when its template makes it:
// the season-pass service and the live features' holder of this run, kept as weak references (a
// popup may outlive neither, and reads null once they are gone).
#include "engine/core/Object.h"

class ContentsData;
class SeasonPassInfo;
class SeasonPassSystem;

struct SeasonPassContext {
    engine::WeakRef<SeasonPassSystem> system;
    engine::WeakRef<ContentsData> live;

    // The services of this run, as the template that makes a popup finds them.
    static SeasonPassContext OfThisRun();
    SeasonPassSystem* System() const { return system.Get(); }
    // The current season of the live features' holder, or null.
    SeasonPassInfo* Season() const;
};
