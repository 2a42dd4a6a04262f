#pragma once
// The league's reward box: the box arrives (title, box, sounds), the first press of its button
// opens it and reveals the reward places with fireworks, the second press flies the icons of the
// places that hold a reward to the lives icon (life rewards) and to the level button (the rest),
// where the league grants the reward as they land and then opens the tier popup. Closed any other
// way (the back key, every popup cleared, the scene left) the box grants the reward at once when
// it is not granted yet, and the tier popup still follows a close.
//
// Library slot "PopUpLeagueRewardFX"; it reads the claimed result of the current league.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/league/views/LeagueViewContext.h"
#include "economy/league/views/LeagueViewRules.h"
#include "engine/core/Routine.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"

class LeagueRewardFx : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpLeagueRewardFX";
    static constexpr int32_t kBoxKinds = 3;

    static void RegisterTemplate();
    static LeagueRewardFx* Build(engine::GameObject& root, std::shared_ptr<LeagueViewContext> context);

    void PopupCreated() override;
    void ClaimButton();
    void Close() override;
    void OnPopupClosed() override;
    void OnDestroy() override;
    // Starts the firework sounds (the box's animation may call it too).
    void FireSoundLoop();
    static bool IsHeartItem(int32_t id) { return LeagueViewRules::IsHeartItem(id); }

    // The places (0-based) that hold a reward, in place order: the ones shown and flown.
    const std::vector<int32_t>& filledPlaces() const { return _filled; }
    // The box has let the reward go: to the icon flight (second press) or granted on close.
    bool handedOn() const { return _handedToFlight || _granted; }

    VexaFramework::PartRef<engine::GameObject> textAni;
    std::array<VexaFramework::PartRef<engine::Animator>, kBoxKinds> boxAni;
    VexaFramework::PartRef<engine::Animator> itemAni;
    std::array<VexaFramework::PartRef<engine::Image>, LeagueViewRules::kRewardPlaces> itemImages;
    std::array<VexaFramework::PartRef<engine::Text>, LeagueViewRules::kRewardPlaces> itemText;
    VexaFramework::PartRef<engine::GameObject> ButtonObject;
    std::string aniTriggerStr = "LeagueReward";
    int32_t rewardType = 1;
    int32_t rewardCount = 0;
    std::array<bool, LeagueViewRules::kRewardPlaces> isHeartReward{};
    bool isShowItem = false;

private:
    void Setup();
    void GrantIfNotYet();
    engine::Routine ShowFX();
    engine::Routine ShowButton();
    engine::Routine SoundFire();
    void Play(const char* sound);

    std::shared_ptr<LeagueViewContext> _context;
    std::vector<int32_t> _filled;
    bool _handedToFlight = false;
    bool _granted = false;
    bool _fireworks = false;
};
