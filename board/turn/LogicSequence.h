#pragma once
// The steps of one turn, run one after another through GameManager::executeLogic.
#include <cstdint>
#include <string>

enum class LOGIC_SEQUENCE : int32_t {
    MATCHING = 0,
    SPECIAL_BLOCK = 1,  // no step requests it and no controller serves it
    SPECIAL_BLOCK_MAKE = 2,
    MIX_BLOCK_MAKE = 3,
    DROP = 4,
    SHUFFLE = 5,
    LEVEL_RESULT_CHECK = 6,
    TURNCOMPLETE = 7,
};

// The step's name as the logs write it ("MATCHING", "DROP", ...).
const char* ToString(LOGIC_SEQUENCE seq);
