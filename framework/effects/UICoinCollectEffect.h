#pragma once
// The coin icon that flies to the top bar (flight 0.7 to 1.2 s).
#include "framework/effects/UIRewardCollectEffect.h"
#include "framework/util/PartRef.h"

class UICoinCollectEffect : public UIRewardCollectEffect {
public:
    VexaFramework::PartRef<engine::GameObject> iconCoin;

protected:
    engine::GameObject* Icon() const override { return iconCoin.Get(); }
    float MinFlightTime() const override { return 0.7f; }
    float MaxFlightTime() const override { return 1.2f; }
};
