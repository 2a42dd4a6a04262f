#pragma once
// The short balloon over a star of the star gauge: what that star pays (star * 500 + 500 coins)
// and how many distinct variants it needs (star * slotCountExceptCleaning).
#include <cstdint>

#include "data/episodes/EpisodeProgressInfo.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class UIEpisodeStarPointRewardInfoBalloon : public engine::Component {
public:
    engine::WeakRef<engine::Text> txtRewardCoin;
    engine::WeakRef<engine::Text> txtGoalPropCount;

    static int32_t RewardCoin(int32_t star) { return star * 500 + 500; }
    void SetData(int32_t star, const EpisodeProgressInfo& info);

    // Makes a hidden balloon with its two texts under the parent.
    static UIEpisodeStarPointRewardInfoBalloon* Build(engine::Transform* parent);
};
