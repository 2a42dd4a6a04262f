#pragma once
// The lucky-spin table as the server sends it: its sectors and the spin state.
#include <cstdint>
#include <vector>

#include "engine/io/Json.h"

// One sector of the wheel.
struct SpinRewardInfo {
    int32_t sid = 0;
    int32_t spin_type = 0;
    int32_t iid = 0;
    int32_t cnt = 0;
    int32_t prob_rate = 0;

    bool operator==(const SpinRewardInfo&) const = default;
};
NESTWELL_JSON(SpinRewardInfo, sid, spin_type, iid, cnt, prob_rate)

struct SpinInfoContainer {
    int32_t code = 0;
    int32_t remainTime = 0;
    bool canFreeSpin = false;
    std::vector<SpinRewardInfo> rewardList;

    bool operator==(const SpinInfoContainer&) const = default;
};
NESTWELL_JSON(SpinInfoContainer, code, remainTime, canFreeSpin, rewardList)
