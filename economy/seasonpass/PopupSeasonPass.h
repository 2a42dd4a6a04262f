#pragma once
// The season pass's track: the season's title and time left, the player's points towards the
// next step, the list of steps (one SeasonPassRewardItem each) opened at the step the player
// works towards, the VIP offer while the season is not VIP, and the how-to popup.
#include <cstdint>
#include <vector>

#include "economy/seasonpass/SeasonPassContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"
#include "net/LiveEventRecords.h"

class SeasonPassRewardItem;

class PopupSeasonPass : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpSeasonPass";
    static constexpr float RowWidth = 260.f;
    static void RegisterTemplate();

    void Start() override;
    void PlayPopupInAnimation() override;
    void OnPopupClosed() override;
    void OnClickSeasonPassBuyButton();
    void OnClickSeasonPassInfoButton();
    // The anchored x of the list's content that shows the step being worked towards.
    static float ContentXFor(int32_t myIndex) { return myIndex >= 3 ? 240.f - RowWidth * myIndex : 0.f; }

    SeasonPassContext context;
    VexaFramework::PartRef<engine::Text> titleText, timedescText, timeText, activateText, pointText,
        tutorialText;
    VexaFramework::PartRef<engine::GameObject> vipBlocker, vipBuyButton, tutorialObject;
    VexaFramework::PartRef<engine::Slider> pointSlider;
    VexaFramework::PartRef<engine::RectTransform> scorllContents;
    std::vector<VexaFramework::Network::SeasonPassProgressData> seasonPassList;
    std::vector<VexaFramework::PartRef<SeasonPassRewardItem>> rows;
    int32_t myIndex = 0;
    bool isClickVipBuy = false;

private:
    engine::Routine SetContentRect();
};
