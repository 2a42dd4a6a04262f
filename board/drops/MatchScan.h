#pragma once
// What the board's match finders share: the swap's match finding (MatchingController), the
// cascade check (ComboChecker), and the move searches of the idle hint (HintController) and the
// shuffle check (ShuffleChecker). Each finder keeps its own tests of which cells match; the
// scanning of a run, the bubble note, the removal of a plain match and the hand-over to
// SPECIAL_BLOCK_MAKE are the same for all of them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/model/BoardTypes.h"
#include "board/model/MapDataManager.h"

class Block;
class TileSlot;
struct SpecialBlockMakeData;

class MatchScan {
public:
    // The run through `from` along `step`: first backwards (from - step, from - 2 step, ...), then
    // forwards, each way until a cell for which `matches` is false, `from` itself counted and
    // at most `max` cells in all. Every cell taken is added once to `run` and, when its block
    // wears a bubble, to `bubbles`. Returns the run's length.
    template <class Matches>
    static int32_t CountRun(const MapDataManager& map, Coordi from, Coordi step, int32_t max,
                            Matches&& matches, std::vector<TileSlot*>& run, std::vector<TileSlot*>& bubbles) {
        int32_t count = 1;
        for (int32_t sign : {-1, 1}) {
            for (Coordi at{from.col + sign * step.col, from.row + sign * step.row}; count < max;
                 at = {at.col + sign * step.col, at.row + sign * step.row}) {
                TileSlot* cell = map.getTileSlot(at.col, at.row);
                if (!matches(cell))
                    break;
                AddUnique(run, cell);
                NoteBubble(cell, bubbles);
                ++count;
            }
        }
        return count;
    }

    // Two codes are the same text. Codes are a few letters, and most pairs compared are blocks
    // of one record (the same text object) or of two colours: no library call for either. The
    // colours' codes differ in their last letter ("b1" to "b6"), so the letters are compared from
    // the end.
    static bool SameCode(const std::string& a, const std::string& b) {
        if (&a == &b)
            return true;
        const size_t n = a.size();
        if (n != b.size())
            return false;
        const char* x = a.data();
        const char* y = b.data();
        for (size_t i = n; i > 0; --i)
            if (x[i - 1] != y[i - 1])
                return false;
        return true;
    }

    static void AddUnique(std::vector<TileSlot*>& list, TileSlot* cell);
    // A cell whose block wears a bubble joins `bubbles` (once): a match holding one is played
    // as a plain match.
    static void NoteBubble(TileSlot* cell, std::vector<TileSlot*>& bubbles);
    // Splash paint spreads over every cell of a match that touches a painted cell; a plain
    // match (DEFAULT) then removes its blocks. Special shapes leave theirs to the creation step.
    static void RemoveMatchingBlocks(MATCHING_TYPE type, const std::vector<TileSlot*>& cells);
    // Hands a match to the creation step SPECIAL_BLOCK_MAKE, at once.
    static void RequestSpecialBlockMake(const SpecialBlockMakeData& make);

    // Move searches: a cell whose block may be swapped.
    static bool Swappable(const TileSlot* cell);
    // Both cells hold matching blocks of one colour.
    static bool SameColour(const TileSlot* a, const TileSlot* b);
    // Two swapped blocks that combine instead of matching: a UFO with a coloured block, or two
    // special blocks, neither under a cover (as the matching step decides).
    static bool IsCombinationPair(const Block* a, const Block* b);
};
