#pragma once
// The kind of episode: the career or a special event room. It also chooses between the career and
// the special server paths.
#include <cstdint>

enum class EPISODE_TYPE : int32_t { CAREER = 0, SPECIAL = 1 };
