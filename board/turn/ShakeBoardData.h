#pragma once
// The board shaker's table: how often the board takes a new random offset while it shakes, and
// per shake type the delay, the length and the largest offsets of the shake. The first entry of
// a type is the one used; a type with no entry does not shake.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

enum class ShakeType : int32_t {
    ROCKET = 1,
    TNT = 2,
    TURTLE = 3,
    UFO = 4,
    ROCKET_TOP = 5,
    ROCKET_LR = 6,
    ROCKET_X_ROCKET = 11,
    TNT_X_ROCKET = 21,
    TNT_X_TNT = 22,
    UFO_X_ROCKET = 31,
    UFO_X_TNT = 32,
    TURTLE_X_TURTLE = 33,
    UFO_X_UFO = 41,
    VROCKET = 51,
    VROCKET_X_VROCKET = 52,
    DROCKET_X_DROCKET = 53,
    VROCKET_X_TNT = 54,
};

struct ShakeInfo {
    ShakeType target = ShakeType::ROCKET;
    float delay = 0;              // seconds before the shake starts
    float duration = 0;           // seconds of shaking
    engine::Vector2 shakeFactor;  // the largest offset in x and in y
};

struct ShakeBoardData {
    float shakeFrequency = 0.05f;  // seconds between two random offsets
    std::vector<ShakeInfo> shakeInfos;

    // The first entry for the type, or none.
    std::optional<ShakeInfo> Find(ShakeType type) const;
    // The board scene's table: an entry for every shake type, stronger for the combinations.
    static ShakeBoardData Default();
};
