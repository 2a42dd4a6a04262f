#pragma once
// The start boosters chosen for the next level, in three tables by booster kind: from the
// player's stock (or free in a booster tutorial), free through the party-time streak, and free
// while an unlimited period of that booster runs. At most one record per kind in each table.
// The cross-scene level store carries these tables from the lobby to the board scene; the board's
// start-booster controller reads them and empties them once the boosters are on the board.
#include <map>

#include "level/items/ItemIID.h"

struct START_BOOSTER_DATA {
    BOOSTER_IID iid = BOOSTER_IID::ROCKET;
    bool IsPartyTime = false;
    bool IsTutorial = false;
};

class StartBoosterTables {
public:
    using Table = std::map<BOOSTER_IID, START_BOOSTER_DATA>;

    const Table& NormalBoosters() const { return normalBoosters; }
    const Table& PartyTimeBoosters() const { return partyTimeBoosters; }
    const Table& LevelStartItemsTimeLimit() const { return levelStartItemsTimeLimit; }

    // Each stores the record under its kind, replacing one of the same kind.
    void AddBooster(const START_BOOSTER_DATA& data) { normalBoosters[data.iid] = data; }
    void AddPartyTimeBooster(const START_BOOSTER_DATA& data) { partyTimeBoosters[data.iid] = data; }
    void AddTimeLimitBooster(const START_BOOSTER_DATA& data) { levelStartItemsTimeLimit[data.iid] = data; }
    void RemoveBooster(BOOSTER_IID iid) { normalBoosters.erase(iid); }
    void RemoveTimeLimitBooster(BOOSTER_IID iid) { levelStartItemsTimeLimit.erase(iid); }

    bool HasNormalBooster() const { return !normalBoosters.empty(); }
    bool HasPartyTimeBooster() const { return !partyTimeBoosters.empty(); }
    bool HasStartUnlimitBooster() const { return !levelStartItemsTimeLimit.empty(); }
    bool HasAnyBooster() const {
        return HasNormalBooster() || HasPartyTimeBooster() || HasStartUnlimitBooster();
    }

    void AllClearBooster() {
        normalBoosters.clear();
        partyTimeBoosters.clear();
        levelStartItemsTimeLimit.clear();
    }

protected:
    Table normalBoosters;
    Table partyTimeBoosters;
    Table levelStartItemsTimeLimit;
};
