#pragma once
// The toaster ("oto"): an obstacle that is never removed and has no hit points. Every hit of any
// kind makes one toast, also while an earlier toast is under way and after its goal is done; when
// toasts are a goal each counts at once and flies to the goal icon, where the display counts
// down. A toast that completes the level's last goal holds the drop step until it starts to fly.
// Its cell is not counted for the splash goal.
#include "board/model/BlockObstacle.h"
#include "board/model/IMatchingAroundObs.h"

class BlockToaster : public BlockObstacle, public IMatchingAroundObs {
public:
    IMatchingAroundObs* AsMatchingAroundObs() override { return this; }
    PIECE_KIND Kind() const override { return PIECE_KIND::TOASTER; }
    static inline const std::string TOAST_EFFECT = "FX_ToasterA";
    static inline const std::string FLIGHT_EFFECT = "FX_ToasterB";
    static inline const std::string TOAST_SOUND = "zk_sfx_ob_toaster";
    static constexpr float PICTURE_BACK_TIME = 1.117f;
    static constexpr float FLIGHT_START_TIME = 1.1f;
    static constexpr float FLIGHT_HEIGHT = 2.0f;
    static constexpr float FLIGHT_BELOW_ICON = 1.3f;
    static constexpr float SECONDS_PER_UNIT = 0.1f;

    void OnDamageByItem(HardItemController* controller) override { OnDamageBy(nullptr); }
    // A toast; covers are not asked.
    void OnDamageBy(Block* block) override;
    void OnMatchingAround() override { OnDamageBy(nullptr); }
    // One toast flies from the toaster to the goal icon.
    void MoveToGoalIcon() override;

    // Every goal of the level has a remaining count of 0 or less.
    static bool CheckLevelSuccess();
};
