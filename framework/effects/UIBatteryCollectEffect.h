#pragma once
// The battery icon that flies to the top bar (flight 0.5 to 1.0 s).
#include "framework/effects/UIRewardCollectEffect.h"
#include "framework/util/PartRef.h"

class UIBatteryCollectEffect : public UIRewardCollectEffect {
public:
    VexaFramework::PartRef<engine::GameObject> iconBattery;

protected:
    engine::GameObject* Icon() const override { return iconBattery.Get(); }
    float MinFlightTime() const override { return 0.5f; }
    float MaxFlightTime() const override { return 1.0f; }
};
