#pragma once
// The result of the level being played, as the board reads it through the level (ILevelPlay).
#include <cstdint>

enum class CURRENT_LEVEL_RESULT : int32_t { DEFAULT = 0, SUCCESS = 1, FAIL = 2, END = 3 };
const char* ToString(CURRENT_LEVEL_RESULT result);
