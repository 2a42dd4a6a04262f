#pragma once
// The lives service: one per run, kept across scenes. It works on the lives record of the
// player's cache file, keeps the seconds to the next life and of unlimited life left with a
// one-second ticker (real time: a game sped up by automatic play earns no lives faster), and
// offers what the lobby, the level start and end, the popups and the reward grants use.
//
//   LifeSystem::Instance()->Init(DataManager::UserInfo().lifeData);   // after the catch-up
//   if (LifeSystem::Instance()->UseLife()) startLevel();
//
// The record is guarded by this service's re-entrant lock (the catch-up and the fill to full).
#include <cstdint>
#include <functional>
#include <mutex>

#include "data/records/LifeInfo.h"
#include "economy/LifeRecord.h"
#include "framework/services/Singleton.h"
#include "framework/services/TLog.h"

class DataManager;

class LifeSystem : public Singleton<LifeSystem> {
public:
    LifeInfo* lifeData = nullptr;
    int64_t unlimitedLifeTimeLeft = 0;
    int32_t lifeRefillTimeRemain = 0;

    // Unix seconds; the system clock unless set (tests set a manual one).
    LifeRecord::Clock clock;
    // Told the life count after every spend (the cross promotion's life-zero condition).
    std::function<void(int32_t lifeCount)> onLifeUsed;

    // Keeps the record, hooks its catch-up notice, primes both counters and starts the ticker.
    void Init(LifeInfo& lifeDataParam);
    // The data manager's catch-up before each save and on focus, and the unlimited-life end from
    // the login reply, both done by these rules.
    void InstallDataHooks(DataManager& data);
    void onUpdateLifeInfo();

    bool IsInitialised() const { return lifeData != nullptr; }
    int32_t CurrentLifeCount() const { return lifeData ? lifeData->life_count : 0; }
    int32_t LifeRemainSec() const { return lifeRefillTimeRemain; }
    // Seconds of unlimited life left in 32 bits, clamped (never the low half of the 64-bit count).
    int32_t UnlimitedLifeTimeLeft() const;
    bool IsAbleToStartGame() const;
    bool UseLife();
    // False, changing nothing, when lives are full; otherwise adds (cut to the cap) and true.
    bool AddLife(int32_t nCount);
    // Fills the lives, then extends unlimited life, then catches up.
    void AddUnlimitedLife(int32_t nSeconds);
    // Fills to the current cap (after the cap was raised).
    void UpdateMaxLife();
    // The season pass's cap: `cap` for `seconds` from now (on this service's clock), kept in the
    // lives record across restarts; `ResetMaxLife` puts the base cap back at once (lives above it
    // are cut to it). Before Init only the cap itself changes.
    void RaiseMaxLife(int32_t cap, int32_t seconds);
    void ResetMaxLife();
    void UpdateLifeInfo();

    // The rules on the kept record (Init must have run).
    LifeRecord Record();

    // One step of the ticker (exposed for tests that drive it without frames).
    void Tick();

private:
    std::recursive_mutex _lock;
    bool _ticking = false;
    VexaFramework::TLog myLog{"LifeSystem", true};
};
