/*
 * Gives match shapes readable names that are string literals, so callers may keep the pointer and
 * must not free it.
 */
#include "board/model/BoardTypes.h"

const char* ToString(MATCHING_TYPE type) {
    switch (type) {
        case MATCHING_TYPE::M_5_BY_2:
            return "M_5_BY_2";
        case MATCHING_TYPE::M_2_BY_5:
            return "M_2_BY_5";
        case MATCHING_TYPE::M_5_BY_1:
            return "M_5_BY_1";
        case MATCHING_TYPE::M_1_BY_5:
            return "M_1_BY_5";
        case MATCHING_TYPE::M_3_BY_3:
            return "M_3_BY_3";
        case MATCHING_TYPE::M_4_BY_1:
            return "M_4_BY_1";
        case MATCHING_TYPE::M_1_BY_4:
            return "M_1_BY_4";
        case MATCHING_TYPE::M_2_BY_2:
            return "M_2_BY_2";
        case MATCHING_TYPE::DEFAULT:
            return "DEFAULT";
        case MATCHING_TYPE::FAIL:
            return "FAIL";
    }
    // Reached only by a value outside the enumerators, such as 10 cast to the type.
    return "UNKNOWN";
}
