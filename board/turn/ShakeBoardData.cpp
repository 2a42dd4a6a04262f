/*
 * Holds the built-in shake settings and looks them up by shake type. The lookup hands out a copy,
 * so a caller's entry stays valid if the table changes later.
 */
#include "board/turn/ShakeBoardData.h"

std::optional<ShakeInfo> ShakeBoardData::Find(ShakeType type) const {
    for (const ShakeInfo& info : shakeInfos)
        if (info.target == type)
            return info;
    return std::nullopt;
}

ShakeBoardData ShakeBoardData::Default() {
    ShakeBoardData data;
    data.shakeFrequency = 0.04f;
    // Each row gives type, delay, duration and largest offset. TNT waits 0.05 s, then shakes for
    // 0.25 s by up to 0.12 on each axis, about six offsets at 0.04 s apart. ROCKET_TOP has 0 in x
    // and so moves only vertically, ROCKET_LR only horizontally.
    data.shakeInfos = {
        {ShakeType::ROCKET, 0.0f, 0.15f, {0.05f, 0.05f}},
        {ShakeType::TNT, 0.05f, 0.25f, {0.12f, 0.12f}},
        {ShakeType::TURTLE, 0.0f, 0.2f, {0.08f, 0.08f}},
        {ShakeType::UFO, 0.1f, 0.3f, {0.08f, 0.08f}},
        {ShakeType::ROCKET_TOP, 0.0f, 0.15f, {0.0f, 0.08f}},
        {ShakeType::ROCKET_LR, 0.0f, 0.15f, {0.08f, 0.0f}},
        {ShakeType::ROCKET_X_ROCKET, 0.0f, 0.25f, {0.1f, 0.1f}},
        {ShakeType::TNT_X_ROCKET, 0.1f, 0.4f, {0.15f, 0.15f}},
        {ShakeType::TNT_X_TNT, 0.1f, 0.5f, {0.2f, 0.2f}},
        {ShakeType::UFO_X_ROCKET, 0.2f, 0.4f, {0.12f, 0.12f}},
        {ShakeType::UFO_X_TNT, 0.2f, 0.5f, {0.15f, 0.15f}},
        {ShakeType::TURTLE_X_TURTLE, 0.1f, 0.4f, {0.15f, 0.15f}},
        {ShakeType::UFO_X_UFO, 0.3f, 0.6f, {0.2f, 0.2f}},
        {ShakeType::VROCKET, 0.0f, 0.15f, {0.0f, 0.08f}},
        {ShakeType::VROCKET_X_VROCKET, 0.0f, 0.25f, {0.1f, 0.1f}},
        {ShakeType::DROCKET_X_DROCKET, 0.0f, 0.25f, {0.1f, 0.1f}},
        {ShakeType::VROCKET_X_TNT, 0.1f, 0.4f, {0.15f, 0.15f}},
    };
    return data;
}
