#pragma once
// Board constants shared by the board, the pieces and level play: the grid, timings, the codes of
// pieces and tiles, pool names and level modes. Every value is fixed when the class is first used.
#include <array>
#include <cstdint>
#include <string>

class GameDefine {
public:
    // Board geometry. A position is on the board when 0 <= col < MAX_COL and 0 <= row < MAX_ROW;
    // the CURRENT_ bounds are inclusive loop bounds.
    static constexpr int32_t MAX_COL = 9;
    static constexpr int32_t MAX_ROW = 9;
    static constexpr int32_t CURRENT_MIN_COL = 0;
    static constexpr int32_t CURRENT_MAX_COL = 8;
    static constexpr int32_t CURRENT_MIN_ROW = 0;
    static constexpr int32_t CURRENT_MAX_ROW = 8;
    static constexpr float TILE_COL_INTERVAL = 1.0f;
    static constexpr float TILE_ROW_INTERVAL = 1.0f;
    static constexpr float DROP_SPEED = 0.1f;
    // The squared spacing of a block riding on the block below it.
    static constexpr float BLOCK_DROP_DISTANCE = 0.95f;

    // Timings in seconds and scales.
    static constexpr float SWAP_DURATION = 0.2f;
    static constexpr float ROCKET_INTERVAL = 0.05f;
    static constexpr float ROCKET_LOCK_TIME = 0.3f;
    static constexpr float TNT_LOCK_TIME = 0.7f;
    static constexpr float TNT_ROCKET_LOCK_TIME = 1.0f;
    static constexpr float WILD_LINE_EFFECT_DURATION = 0.2f;
    static constexpr float COLLECTING_MAX_SCALE = 1.5f;
    inline static const std::string BLOCK_COLLECT_MOVE_LAYER = "Effect4";

    // Special pieces and their combinations.
    inline static const std::string ROCKET = "R";
    inline static const std::string TNT = "T";
    inline static const std::string UFO = "UFO";
    inline static const std::string BOOMERANG = "B";
    inline static const std::array<std::string, 7> UFO_CODES = {"u1", "u2", "u3", "u4", "u5", "u6", "u7"};
    inline static const std::string RocketX2 = "13";
    inline static const std::string TNT_Rocket = "14";
    inline static const std::string TNTX2 = "15";
    inline static const std::string UFO_Rocket = "16";
    inline static const std::string UFO_TNT = "17";
    inline static const std::string UFOX2 = "18";
    inline static const std::string UFO_Boomerang = "19";
    inline static const std::string UFO_General = "20";
    inline static const std::string BOOMERANG_X2 = "boox2";
    inline static const std::string RocketBoomerang = "r_boo";
    inline static const std::string TNTBoomerang = "t_boo";

    // Random codes a level record may hold; the board replaces them when it is built.
    inline static const std::string BLOCK_RANDOM = "br";
    inline static const std::string BLOCK_ROCKET_0_RANDOM = "R0_r";
    inline static const std::string BLOCK_ROCKET_1_RANDOM = "R1_r";
    inline static const std::string BLOCK_ROCKET_ALL_RANDOM = "Rr_r";
    inline static const std::string BLOCK_TNT_RANDOM = "T_r";
    inline static const std::string BLOCK_BOOMERANG_RANDOM = "B_r";

    // Obstacles, the bring-down item and tiles (default codes; a trailing digit carries hit points).
    inline static const std::string BLOCK_WOOD_DEFAULT_CODE = "ot";
    inline static const std::string BLOCK_TOASTER_DEFAULT_CODE = "oto";
    inline static const std::string BLOCK_CUSHION = "ocu";
    inline static const std::string BLOCK_BRICK_RED_DEFAULT_CODE = "obr";
    inline static const std::string BLOCK_BRICK_GRAY_DEFAULT_CODE = "obg";
    inline static const std::string BLOCK_ACRYLIC_DEFAULT_CODE = "oac";
    inline static const std::string BLOCK_PUDDING_DEFAULT_CODE = "opu";
    inline static const std::string BLOCK_ROPE_DEFAULT_CODE = "oro";
    inline static const std::string BLOCK_POPCORN = "opo";
    inline static const std::string BLOCK_FLAMINGO = "brf";
    inline static const std::string TILE_SPLASH_CODE = "tsp";
    inline static const std::string TILE_HIDE_COVER_CODE = "th";
    inline static const std::string TILE_COVER_ICE = "th";
    inline static const std::string TILE_HIDE_SOFA_CODE1 = "tsf1";
    inline static const std::string TILE_HIDE_SOFA_CODE2 = "tsf2";

    // Names.
    inline static const std::string BLOCK_TAG = "Block";
    inline static const std::string BLOCK_POOL_NAME = "Block";
    inline static const std::string EFFECT_POOL_NAME = "Effect";

    // Level modes (the `game_mode` of a level record).
    static constexpr int32_t COLLECT_MODE = 0;
    static constexpr int32_t BRING_DOWN_MODE = 1;
    static constexpr int32_t TILE_MODE = 2;
    static constexpr int32_t SPLASH_MODE = 3;

    // The mode's name as the level analytics events send it ("LEVEL_GAME_MODE"); the tile mode's
    // text is the one the analytics already hold. Any other value gives the empty text.
    static std::string GetGameModeString(int32_t mode);

    // True when (col, row) lies on the board.
    static constexpr bool IsOnBoard(int32_t col, int32_t row) {
        return col >= 0 && col < MAX_COL && row >= 0 && row < MAX_ROW;
    }
};
