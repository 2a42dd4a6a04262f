#pragma once
// Finds the matches that form without a swap: each time a block comes to rest in a cell, the
// cell raises "combo_check_on_drop_arrive" and the check looks for a match centred on that cell.
// A cascade is handled like a swap's match with three differences: a neighbour must have landed
// (within 0.3 of its cell), the L/T and square shapes have their own tests, and the special
// block's cell is chosen among the match's cells (top-most, then left-most, not covered, not a
// TNT). Every match found goes to SPECIAL_BLOCK_MAKE with isCombo true.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/model/BoardTypes.h"
#include "board/turn/IController.h"
#include "engine/core/Component.h"

class MapDataManager;
class TileSlot;

class ComboChecker : public engine::Component, public IController {
public:
    // Set by every check that found a match; the shuffle check reads and clears it.
    bool IsComboForShuffleCheck = false;
    static constexpr float LANDED_DISTANCE = 0.3f;

    void Init() override {}
    void LevelStart() override;
    void LevelFinish() override;
    void OnBlockArriveDropHandler(TileSlot* cell);
    // One check at every cell whose block can match, rows top to bottom, columns left to right;
    // true when any of them found a match.
    bool ComboCheckOnLevelStart();

    MATCHING_TYPE lastMatchingType() const { return _matching_type; }
    TileSlot* lastKeySlot() const { return _keySlot; }

    ComboChecker();

private:
    bool ComboCheck();
    // The key's half of the matching rule: its colour when its block can match, else none.
    struct MatchKey {
        const std::string* code = nullptr;
    };
    static MatchKey KeyOf(const TileSlot* a);
    bool Matches(const MatchKey& key, const TileSlot* b) const;
    bool MatchesUncached(const MatchKey& key, const TileSlot* b) const;
    void NextMemoEpoch() const;
    int32_t LineCheck(const TileSlot* base, Coordi from, Coordi step, int32_t max,
                      std::vector<TileSlot*>& list);
    // The length of the key's run through `from` along `step`, as LineCheck counts it.
    int32_t RunLength(Coordi from, Coordi step, int32_t max) const;
    // The bit of _sameColourAround for the key's neighbour at `sign` times `step`.
    static uint8_t AroundBit(Coordi step, int32_t sign);
    // The cell holds a block of the key's colour.
    bool SameColourAsKey(const TileSlot* cell) const;
    int32_t RowLineCheck(const TileSlot* base, int32_t col, int32_t row, int32_t max,
                         std::vector<TileSlot*>& list);
    int32_t ColLineCheck(const TileSlot* base, int32_t col, int32_t row, int32_t max,
                         std::vector<TileSlot*>& list);
    MATCHING_TYPE CheckByOrder();
    bool Check3By3();
    bool CheckCrossMatching(const TileSlot* c) const;
    bool Is2By2Matching(TileSlot* k);
    void FindKeySlot();
    void NoteBubble(TileSlot* cell);
    void RemoveMathingBlocks();
    static void AddUnique(std::vector<TileSlot*>& list, TileSlot* cell);

    std::vector<TileSlot*> _matchingSlots;
    std::vector<TileSlot*> _listContainedBubbleBlock;
    std::vector<TileSlot*> _hasLayerdObtacleTiles;
    std::vector<TileSlot*> _rowList, _colList, _crossList, _squareSet, _neighbours, _sorted;
    TileSlot* _keySlot = nullptr;
    MatchKey _key;  // the examined cell's half of the matching rule, for the check under way
    // Which of the key's neighbours (left, right, below, above) hold a block of its colour, for
    // the check under way.
    uint8_t _sameColourAround = 0;
    int32_t _rowStreak = 1;
    int32_t _colStreak = 1;
    std::string _matchingCode;
    MATCHING_TYPE _matching_type = MATCHING_TYPE::FAIL;
    MapDataManager* _map = nullptr;
    bool _listening = false;
    // What Matches found of each cell (col * 9 + row) for the key `_memoKeyCode`, valid where the
    // stamp is the current epoch; a new check or a new key starts a new epoch.
    mutable std::array<uint32_t, 81> _memoStamp{};
    mutable std::array<bool, 81> _memoValue{};
    mutable uint32_t _memoEpoch = 0;
    mutable const std::string* _memoKeyCode = nullptr;
};
