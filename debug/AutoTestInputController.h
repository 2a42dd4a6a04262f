#pragma once
// The tester's automatic player. Asked once (Check), it looks at every pair of neighbouring
// cells, works out which swaps would make a match and what each match would make, picks one swap
// of the most valuable kind (at random among equals, through engine::Random) and plays it as the
// player's swap is played: through the board's InputController, which animates the exchange and
// hands the turn to the MATCHING step. Call Check again only after the turn has completed.
//
//   auto* player = root->AddComponent<AutoTestInputController>();
//   if (scene.turnComplete->IsTurnComplete()) player->Check();
//
// Swaps of the kinds the board counts as moves but that make no special piece of their own (a
// UFO with a coloured block, an item to bring down moved out of a line) are looked for only when
// no other swap is on the board, so that a run always has a move while the board has one.
// A board with no swap that makes a match adds nothing, plays nothing and leaves the turn
// marked complete (playedSwap() is then false). A swap after which the board and the moves are
// as they were (the board refused it) is left out until the board changes; when nothing else is
// left the player plays nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Block;
class InputController;
class MapDataManager;

// One candidate swap: `owenr` is the cell whose lines were examined (or the first special),
// `sub` its swap partner.
struct MatchingEnableSlotData {
    TileSlot* owenr = nullptr;
    TileSlot* sub = nullptr;
};

class AutoTestInputController : public engine::Component {
public:
    // Candidate kinds, in order of preference; also the keys of the candidate table.
    static constexpr int32_t MIX = 0;        // two special blocks side by side
    static constexpr int32_t WILD = 1;       // a line of 5 or more
    static constexpr int32_t TNT = 2;        // a row line and a column line of 3 or more through one cell
    static constexpr int32_t ROCKET = 3;     // a line of 4
    static constexpr int32_t BOOMERANG = 4;  // a 2 by 2 square
    static constexpr int32_t BASIC = 5;      // a line of 3
    // Looked for only when none of the above is on the board: another swap the board plays, a
    // UFO with a coloured block (which the board combines), or a piece that makes no line of its
    // own (an item to bring down) swapped with a block that makes one where it lands.
    static constexpr int32_t OTHER = 6;
    static constexpr int32_t LENGTH = 7;

    // Examines the board and plays one swap; answers true.
    bool Check();

    // The pair of a cell and its right neighbour, or of a cell and the cell below it.
    void CheckLeftRight(int32_t col, int32_t row);
    void CheckUpDown(int32_t col, int32_t row);

    // --- the tests (a missing cell or an empty one fails every one of them)
    // Both cells hold swappable special blocks: the pair goes under MIX. Answers whether it did.
    bool CheckMixBlocks(TileSlot* first, TileSlot* second);
    // After the trial swap: classifies the lines through `cell` and records (cell, partner).
    void MatchingCheck(TileSlot* cell, TileSlot* partner);
    // After the trial swap: the kind of what the lines through `cell` make, or -1 for nothing.
    int32_t MatchKind(TileSlot* cell);
    // A pair the tests above leave out that the board still plays as a move (see OTHER).
    void CheckOtherPair(TileSlot* first, TileSlot* second);
    // The row line through `cell`: itself, then matching cells to the left, then to the right.
    int32_t RowLineCheck(TileSlot* cell);
    // The column line: itself, then matching cells below, then above.
    int32_t ColLineCheck(TileSlot* cell);
    // A row line and a column line of 3 or more cross at the cell.
    static bool Check3By3(int32_t rowCount, int32_t colCount);
    // One of the four 2 by 2 squares holding the cell matches the cell's colour.
    // False when no 2x2 square of the cell can match, from its lines' lengths.
    bool SquarePossible(const TileSlot* cell, int32_t rowCount, int32_t colCount) const;
    bool Is2By2Matching(TileSlot* cell);
    // The square in checkedTileFor2by2 counts for `code`: at least three of its cells other than
    // `cell` match it.
    bool LoopFor2By2Matching(TileSlot* cell, const std::string& code);
    // These three read the board as the trial swap leaves it (inside a Check, as the view taken
    // when it started shows it).
    bool IsMatching(const TileSlot* a, const TileSlot* b) const;
    bool IsMatching(const TileSlot* cell, const std::string& code) const;
    bool CanMatchingBlock(const TileSlot* cell) const;
    bool IsTheSwapEnable(const TileSlot* cell) const;
    bool IsTheSwapEnableSpecial(const TileSlot* cell) const;
    bool IsHintEnable(const TileSlot* cell) const;
    bool IsSwapEnable(const TileSlot* a, const TileSlot* b) const;
    void AddMatchingEnableTiles(int32_t key, TileSlot* owner, TileSlot* sub);

    // --- choosing and playing
    // Plays the chosen swap; nothing when the table is empty.
    void Swap();
    // The kinds in key order; in the first that has candidates, one picked uniformly at random.
    // None when the table is empty.
    const MatchingEnableSlotData* GetSwapTargetForMatching();
    // Exchanges the blocks of two cells in the board data only (no movement).
    static void SwapData(TileSlot* a, TileSlot* b);

    const std::vector<MatchingEnableSlotData>& candidates(int32_t key) const {
        return _allMatchingEnableSlots[static_cast<size_t>(key)];
    }
    // The kind of the swap played by the last Check, or -1 when it played none.
    int32_t playedKind() const { return _playedKind; }
    bool playedSwap() const { return _playedKind >= 0; }
    const MatchingEnableSlotData& playedPair() const { return _played; }

    // Where the swap is played; found through the GameManager when not set.
    InputController* inputController = nullptr;

    AutoTestInputController();

private:
    MapDataManager* Map();
    void CheckPair(TileSlot* first, TileSlot* second);
    // Sets up, and undoes, the trial swap of two cells that the tests read.
    void BeginTrial(TileSlot* first, TileSlot* second);
    void EndTrial();
    // What the tests read of one block: a Check asks each cell's block once, when it starts (the
    // board does not change while it runs), and every trial swap after that reads the view.
    struct Piece {
        const Block* block = nullptr;
        int32_t code = 0;  // the block's matching code, numbered in the view (0: empty)
        bool matching = false;
        bool dropEnable = false;
        bool special = false;
    };
    // The view of the board with a border of empty places, so that a line stops at the edge
    // without a bounds test: place (col, row) at (col + 1) * VIEW_ROWS + row + 1.
    static constexpr int32_t VIEW_ROWS = GameDefine::MAX_ROW + 2;
    static constexpr int32_t VIEW_SIZE = (GameDefine::MAX_COL + 2) * VIEW_ROWS;
    static constexpr int32_t ViewIndex(int32_t col, int32_t row) { return (col + 1) * VIEW_ROWS + row + 1; }
    void TakeView();
    Piece PieceOfBlock(const Block* block) const;
    int32_t CodeNumber(const std::string& code) const;
    // The piece a place shows as the trial swap of _trialA and _trialB leaves the board: from the
    // view while a Check runs, else from the board itself. Every test reads only the blocks' own
    // facts (spec, cover, state) and the cells' places, so the trial needs no exchange in the
    // board data.
    Piece PieceAt(int32_t col, int32_t row) const;
    const Piece& ViewPiece(int32_t index) const {
        if (index == _trialIndexA)
            index = _trialIndexB;
        else if (index == _trialIndexB)
            index = _trialIndexA;
        return _view[static_cast<size_t>(index)];
    }
    Piece PieceOf(const TileSlot* cell) const { return cell ? PieceAt(cell->col(), cell->row()) : Piece{}; }
    const Block* BlockOf(const TileSlot* cell) const { return PieceOf(cell).block; }
    // The length of the line through (col, row) along (dCol, dRow), both ways, of pieces that
    // match the place's own; blocks found go to `line`.
    int32_t LineLength(int32_t col, int32_t row, int32_t dCol, int32_t dRow,
                       std::vector<const Block*>& line) const;
    bool Square2By2(int32_t col, int32_t row, int32_t code, int32_t dCol, int32_t dRow) const;
    // What a refused swap leaves unchanged: every cell's block and cover, and the moves.
    struct BoardState {
        std::vector<const void*> cells;
        int32_t moves = 0;
        bool operator==(const BoardState&) const = default;
    };
    void BoardKey(BoardState& out);

    std::array<std::vector<MatchingEnableSlotData>, LENGTH> _allMatchingEnableSlots;
    engine::WeakRef<MapDataManager> _mapDataManager;
    TileSlot* _trialA = nullptr;
    TileSlot* _trialB = nullptr;
    int32_t _trialIndexA = -1;
    int32_t _trialIndexB = -1;
    std::array<Piece, VIEW_SIZE> _view{};
    bool _viewTaken = false;                  // inside a Check: the tests read _view
    mutable std::vector<std::string> _codes;  // the matching codes met, numbered from 1
    std::vector<const Block*> _rowCheckList;
    std::vector<const Block*> _colCheckList;
    std::vector<TileSlot*> checkedTileFor2by2;
    std::vector<TileSlot*> _neighbours;
    MatchingEnableSlotData _played;
    int32_t _playedKind = -1;
    BoardState _boardKey;
    BoardState _boardKeyAtPlay;
    std::vector<MatchingEnableSlotData> _refusedSwaps;  // refused since the board last changed
};
