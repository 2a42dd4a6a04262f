#pragma once
// The reward box of a season-pass claim: it comes in, opens at the first tap to show the claim's
// rewards, and at the second tap flies the item rewards to the lobby's life icon or play button
// and grants every reward of the claim (on the season-pass service, 1.8 s later). A box that goes
// in any other way (the back key, a cleared stack) grants the claim at once: the server has
// recorded it, so the device must have it too.
#include <cstdint>
#include <string>

#include "economy/seasonpass/SeasonPassContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"

class SeasonPassRewardFx : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpSeasonPassRewardFX";
    static constexpr int kSlots = 4;
    static void RegisterTemplate();

    void Start() override;
    void OnPopupClosed() override;
    void OnDestroy() override;
    // The tap button: open, then collect.
    void ClaimButton();
    // Sets the slots up from the claim's rewards; false (and the box stays shut) without a claim.
    bool SetRewards();

    SeasonPassContext context;
    VexaFramework::PartRef<engine::Animator> textAni, itemAni;
    VexaFramework::PartRef<engine::Animator> boxAni[2];
    VexaFramework::PartRef<engine::Image> itemImages[kSlots];
    VexaFramework::PartRef<engine::Text> itemText[kSlots];
    VexaFramework::PartRef<engine::GameObject> ButtonObject;
    std::string aniTriggerStr = "LeagueReward";
    int32_t rewardType = 1;
    int32_t rewardCount = 0;
    bool isHeartReward[7] = {};
    bool isShowNeedItem[7] = {};
    bool isShowItem = false;
    bool collected() const { return _collected; }

protected:
    // The second tap: the rewards reach the player.
    virtual void Collect();
    // A box gone without its second tap.
    virtual void GrantUncollected();
    engine::Routine ShowFX();
    engine::Routine ShowButton();
    engine::Routine SoundFire();
    void StopFireworks();
    bool _collected = false;
    engine::RoutineHandle _fireworks;
};

// The VIP box of step 1's VIP claim (also right after the VIP pass is bought): collecting it
// raises the lives cap to 8 and fills the lives, and grants the claim's VIP rewards.
class SeasonPassVipFX : public SeasonPassRewardFx {
public:
    static constexpr const char* NAME = "PopUpSeasonPassRewardVipFX";
    static void RegisterTemplate();

protected:
    void Collect() override;
    void GrantUncollected() override;
};
