#pragma once
// One step of the track popup's list: the step's number, its bar towards the step, the free
// reward and the VIP reward (up to three of each shown) with their claim buttons, check marks and
// the VIP lock. A successful claim closes every popup and opens the step's reward box.
#include <cstdint>

#include "economy/seasonpass/SeasonPassContext.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/util/PartRef.h"
#include "net/LiveEventRecords.h"

class SeasonPassRewardItem : public engine::Component {
public:
    // The row of list index `index` (step `index` + 1).
    void onUpdateItem(int32_t index);
    void InitItem();
    void CheckRewardSetting();
    void CheckAbleToReward();
    void GetRewardNormalButton();
    void GetRewardVipButton();

    SeasonPassContext context;
    VexaFramework::Network::SeasonPassProgressData spData;
    int32_t step = 0;
    VexaFramework::PartRef<engine::GameObject> vipFirstObject, vipNormalObject, vipClaimButton,
        normalClaimButton, vipCheckObject, normalCheckObject, vipLockObject;
    // Reward groups 1 to 3 of each track: group n shows n pictures.
    VexaFramework::PartRef<engine::GameObject> vipReward[3], normalReward[3];
    VexaFramework::PartRef<engine::Image> vipRewardImages[3][3], normalRewardImages[3][3];
    VexaFramework::PartRef<engine::Text> vipText, vipInfiText, normalText, normalInfiText, indexText,
        claimText1, claimText2;
    VexaFramework::PartRef<engine::Slider> progressSlider;

private:
    void SetRewards(const int32_t (&ids)[3], int32_t firstCount,
                    VexaFramework::PartRef<engine::GameObject> (&groups)[3],
                    VexaFramework::PartRef<engine::Image> (&images)[3][3], engine::Text* amount,
                    engine::Text* infinite);
    void Claim(bool isVip);
    bool _claiming = false;
};
