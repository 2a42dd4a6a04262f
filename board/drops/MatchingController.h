#pragma once
// The turn step MATCHING, requested by touch input after every swap. It first decides whether
// the two swapped blocks combine (two special blocks, or a UFO with any block) and hands them to
// MIX_BLOCK_MAKE; otherwise it looks for a match around each swapped cell in turn, classifies the
// shape, removes a plain match, hits the obstacles around it and hands every match to
// SPECIAL_BLOCK_MAKE. A swap that combines or matches costs one move; one that does neither is
// reported on the "matching_fail" signal, and touch input swaps the blocks back.
#include <cstdint>
#include <string>
#include <vector>

#include "board/model/BoardTypes.h"
#include "board/tiles/TileSlotList.h"
#include "board/turn/IController.h"
#include "board/turn/IFlowController.h"
#include "engine/core/Component.h"
#include "framework/events/Signal.h"

class Block;
class MapDataManager;
class TileSlot;

class MatchingController : public engine::Component, public IController, public IFlowController {
public:
    static constexpr int32_t MAX_STREAK = 5;

    LOGIC_SEQUENCE logicSequence() const override { return LOGIC_SEQUENCE::MATCHING; }
    void Init() override {}
    void LevelStart() override {}
    void LevelFinish() override {}
    // The payload: a TileSlotList of the swap's first and second cell (a LogicError otherwise).
    void execute(const ObserverData& data) override;

    // A swap that matched nothing and combined nothing: its two cells, to be swapped back.
    VexaFramework::Signal<const TileSlotList&> MATCHING_FAIL{this, "matching_fail"};

    static bool IsMixBlockEnable(const Block* sel, const Block* sub);
    static bool CanMatchingBlock(const Block* block);
    static bool IsMatching(const TileSlot* a, const TileSlot* b);

    // The shape found by the last check (for tests and tools).
    MATCHING_TYPE lastMatchingType() const { return _matching_type; }
    const std::vector<TileSlot*>& matchingSlots() const { return _matchingSlots; }

    MatchingController();

private:
    void Check(TileSlot* key);
    MATCHING_TYPE CheckByOrder();
    int32_t LineCheck(Coordi from, Coordi step, int32_t max, std::vector<TileSlot*>& list);
    int32_t RowLineCheck(int32_t col, int32_t row, int32_t max, std::vector<TileSlot*>& list);
    int32_t ColLineCheck(int32_t col, int32_t row, int32_t max, std::vector<TileSlot*>& list);
    bool Is2By2Matching();
    void NoteBubble(TileSlot* cell);
    void RemoveMathingBlocks();
    void AddUnique(std::vector<TileSlot*>& list, TileSlot* cell);

    MapDataManager* map() const;

    std::vector<TileSlot*> _matchingSlots;
    std::vector<TileSlot*> _listContainedBubbleBlock;
    std::vector<TileSlot*> _rowList, _colList, _square, _neighbours;
    TileSlot* _keySlot = nullptr;
    bool _IsMatchingSuccess = false;
    int32_t _rowStreak = 1;
    int32_t _colStreak = 1;
    std::string _matchingCode;
    MATCHING_TYPE _matching_type = MATCHING_TYPE::FAIL;
};
