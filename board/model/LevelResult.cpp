/*
 * Gives the name of a level result for display as text, and "UNKNOWN" for a number outside the
 * four named values.
 */
#include "board/model/LevelResult.h"

const char* ToString(CURRENT_LEVEL_RESULT result) {
    switch (result) {
        case CURRENT_LEVEL_RESULT::DEFAULT:
            return "DEFAULT";
        case CURRENT_LEVEL_RESULT::SUCCESS:
            return "SUCCESS";
        case CURRENT_LEVEL_RESULT::FAIL:
            return "FAIL";
        case CURRENT_LEVEL_RESULT::END:
            return "END";
    }
    return "UNKNOWN";
}
