#pragma once
// The jewel icon that flies to the top bar (flight 0.7 to 1.2 s).
#include "framework/effects/UIRewardCollectEffect.h"
#include "framework/util/PartRef.h"

class UIJewelCollectEffect : public UIRewardCollectEffect {
public:
    VexaFramework::PartRef<engine::GameObject> iconJewel;

protected:
    engine::GameObject* Icon() const override { return iconJewel.Get(); }
    float MinFlightTime() const override { return 0.7f; }
    float MaxFlightTime() const override { return 1.2f; }
};
