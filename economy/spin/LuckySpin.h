#pragma once
// The lucky wheel: eight sectors 45 degrees apart, each showing its prize (`LuckySpinItem`), and
// the pointer (`Ticker`). `Spin` turns the wheel over 5 s, more than four turns clockwise, to the
// sector the server drew, and hands the pointer the wheel's angle each frame.
#include <cstdint>
#include <functional>
#include <vector>

#include "data/records/SpinRewardInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/util/PartRef.h"

class Ticker;

// One sector's picture and amount.
class LuckySpinItem : public engine::Component {
public:
    // "icon_coin" (1000), "icon_jam" (1001), "icon_battery" (1002), none for any other id.
    static const char* IconOf(int32_t iid);
    void SetData(const SpinRewardInfo& reward);

    VexaFramework::PartRef<engine::Image> iconReward;
    VexaFramework::PartRef<engine::Text> txtAmount;
};

class LuckySpin : public engine::Component {
public:
    static constexpr int32_t Sectors = 8;
    static constexpr float SpinSeconds = 5.f;

    // The wheel's final angle for sector `index`: -1777.5 - 45 × index degrees.
    static float FinalAngle(int32_t index) { return -1777.5f - 45.f * static_cast<float>(index); }
    // A wheel under `parent`.
    static LuckySpin* Build(engine::GameObject& parent, engine::Vector2 position);

    void SetData(const std::vector<SpinRewardInfo>& table);
    // Turns to sector `index` (0-based); `onStopped` runs when the wheel has stopped.
    void Spin(int32_t index, std::function<void()> onStopped);
    void LateUpdate() override;
    bool IsSpinning() const { return _spinning; }

    VexaFramework::PartRef<Ticker> ticker;
    VexaFramework::PartRef<engine::GameObject> wheel;
    std::vector<VexaFramework::PartRef<LuckySpinItem>> items;
    std::vector<SpinRewardInfo> _spinRewardTable;

private:
    bool _spinning = false;
    engine::Tween _turn;
};
