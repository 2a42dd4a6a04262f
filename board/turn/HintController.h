#pragma once
// Shows the player a possible swap after 4 idle seconds. A countdown "Hint" runs during play;
// whenever it reaches 0 the controller searches the board for every swap that would match or
// fire special blocks, ranks them by what they would make, picks one of the best at random,
// plays the hint on its blocks and starts the countdown again.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/turn/IController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"

class Block;
class InputController;
class MapDataManager;
class TileSlot;

class HintController : public engine::Component, public IController {
public:
    static inline const std::string HINT_TIMER_NAME = "Hint";
    static constexpr float HINT_TIME_DURATION = 4.0f;
    enum Key : int32_t { MIX = 0, WILD = 1, TNT = 2, ROCKET = 3, BOOMERANG = 4, BASIC = 5, LENGTH = 6 };

    InputController* _inputController = nullptr;

    void Init() override {}
    void LevelStart() override;
    void LevelFinish() override;
    // A board left in the middle of a level takes its hint countdown with it, so that the next
    // level's countdown starts fresh instead of adding to it.
    void OnDestroy() override { LevelFinish(); }
    void StartTimer();
    void StopTimer();
    void OnTimerTick(float remain);

    // Fills the candidates of every key; true when any exists.
    bool Search();
    const std::vector<std::vector<Block*>>& Candidates(Key key) const {
        return _allHintEnableSlots[static_cast<size_t>(key)];
    }
    // The candidate the hint would show now (chosen at random among the best), empty for none.
    std::vector<Block*> ChooseHint();
    static std::string TriggerName(const Block* block);
    const std::vector<Block*>& shownBlocks() const { return _shown; }

private:
    void Pair(TileSlot* a, TileSlot* b);
    void Classify(TileSlot* k);
    bool Square(TileSlot* k);
    void ShowHint();
    void PlayEffect(const std::vector<Block*>& blocks);
    void ClearEffects();

    MapDataManager* _map = nullptr;
    std::array<std::vector<std::vector<Block*>>, LENGTH> _allHintEnableSlots;
    std::vector<Block*> _rowCheckList, _colCheckList;
    std::vector<TileSlot*> checkedTileFor2by2;
    std::vector<TileSlot*> _neighbours;
    std::vector<engine::WeakRef<engine::GameObject>> _hintEffects;
    std::vector<Block*> _shown;
    bool _hasTimer = false;
    VexaFramework::Connection _timerTick;
};
