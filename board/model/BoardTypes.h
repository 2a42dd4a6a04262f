#pragma once
// Small value types and enumerations shared by the board engine and the pieces on it.
#include <cstdint>
#include <string>

// A column and row pair (column first), also used as a neighbour offset.
struct Coordi {
    int32_t col = 0;
    int32_t row = 0;
    constexpr Coordi() = default;
    constexpr Coordi(int32_t c, int32_t r) : col(c), row(r) {}
    constexpr bool operator==(const Coordi&) const = default;
};

enum class TILE_SLOT_STATE : int32_t {
    OPEN = 0,
    LOCK = 1,      // nothing falls in; the drop step waits for it
    SLEEP = 2,     // a pipe cell outside the playing area; blocks fall through it
    BLOCKING = 3,  // no cell at this position
};

enum class BLOCK_STATE : int32_t {
    IDLE = 0,  // the only state in which a piece takes part in matching
    ON_DAMAGE = 1,
    ON_ATTACK = 2,
    SUPER = 3,  // owned by an effect in progress: ignores hits and matches
};

enum class BLOCK_DROP_STATE : int32_t {
    IDLE = 0,
    DROP = 1,
    ARRIVE = 2,
    DROP_END = 3,
    PAUSE = 4,
    BREAK = 5,
    BREAK_OWNER = 6,
};

enum class BLOCK_DROP_DIRECTION : int32_t { UNDER = 0, LEFT = 1, RIGHT = 2 };

// Match shapes: the first number counts columns, the second rows (M_5_BY_1 is a horizontal
// line of five). M_5_BY_2 and M_2_BY_5 are never produced.
enum class MATCHING_TYPE : int32_t {
    M_5_BY_2 = 0,
    M_2_BY_5 = 1,
    M_5_BY_1 = 2,
    M_1_BY_5 = 3,
    M_3_BY_3 = 4,
    M_4_BY_1 = 5,
    M_1_BY_4 = 6,
    M_2_BY_2 = 7,
    DEFAULT = 8,
    FAIL = 9,
};

// The direction a rocket fires in: down its column or along its row (the "0" / "1" of its code).
enum class BLOCK_ROCKET_DIRECTION : int32_t { COL = 0, ROW = 1, LENGTH = 2 };

// The piece kinds the board's steps tell apart (Block::Kind()). A piece of any other kind, and the
// bases of the special blocks, obstacles and covers themselves, are OTHER.
enum class PIECE_KIND : int32_t {
    OTHER = 0,
    GENERAL,  // a coloured block
    ROCKET,
    TNT,  // the single TNT, not its combinations
    BOOMERANG,
    UFO,       // the single UFO, not its combinations
    FLAMINGO,  // the bring-down item
    CHERRY,
    TOASTER,
    BRICK,
    BUBBLE,  // a cover
};

enum class INPUT_STATE : int32_t { LOCK = 0, DEFAULT = 1, ITEM = 2, FINALE = 3, TUTORIAL = 4 };

const char* ToString(MATCHING_TYPE type);
