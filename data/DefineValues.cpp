#include "data/DefineValues.h"

#include <limits>

int32_t DefineValues::ClientVersionFromText(std::string_view versionText) {
    int64_t value = 0;
    for (char c : versionText) {
        if (c < '0' || c > '9')
            continue;
        value = value * 10 + (c - '0');
        // A version text long enough to overflow is not a version; keep the value bounded.
        if (value > std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}
