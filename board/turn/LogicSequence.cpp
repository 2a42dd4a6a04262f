/*
 * Turns a turn step into the fixed text used in logs and error messages; the strings are literals,
 * so callers need not free them.
 */
#include "board/turn/LogicSequence.h"

const char* ToString(LOGIC_SEQUENCE seq) {
    switch (seq) {
        case LOGIC_SEQUENCE::MATCHING:
            return "MATCHING";
        case LOGIC_SEQUENCE::SPECIAL_BLOCK:
            return "SPECIAL_BLOCK";
        case LOGIC_SEQUENCE::SPECIAL_BLOCK_MAKE:
            return "SPECIAL_BLOCK_MAKE";
        case LOGIC_SEQUENCE::MIX_BLOCK_MAKE:
            return "MIX_BLOCK_MAKE";
        case LOGIC_SEQUENCE::DROP:
            return "DROP";
        case LOGIC_SEQUENCE::SHUFFLE:
            return "SHUFFLE";
        case LOGIC_SEQUENCE::LEVEL_RESULT_CHECK:
            return "LEVEL_RESULT_CHECK";
        case LOGIC_SEQUENCE::TURNCOMPLETE:
            return "TURNCOMPLETE";
    }
    // Reached only by a number cast to the enum that names no step, such as 8.
    return "UNKNOWN";
}
