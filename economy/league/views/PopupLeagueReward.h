#pragma once
// The league result popup: the first three of the finished league's final standing and the
// player's own row (rank, picture, name, points, the tier move, the reward box). Opening it
// reports the result event with the reward summary and keeps the player's move for the tier
// views ("leagueFX"); closing it opens the reward box when the player has a reward, else the tier
// popup. A result popup that is taken away without being closed (every popup cleared, the scene
// left) grants the reward itself, so that a result the server has recorded is never lost.
//
// Library slot "PopUpLeagueReward"; it reads the claimed result of the current league.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "economy/league/views/LeagueRewardRank.h"
#include "economy/league/views/LeagueViewContext.h"
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"

class PopupLeagueHelp;

class PopupLeagueReward : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpLeagueReward";

    static void RegisterTemplate();
    static PopupLeagueReward* Build(engine::GameObject& root, std::shared_ptr<LeagueViewContext> context);

    void PopupCreated() override;
    void OnPopupClosed() override;
    void OnDestroy() override;
    void CloseReward() { Close(); }
    void ClickLeagueInfoButton();
    // The player's rank in the final standing, 0 when the player has no row.
    int32_t myRank() const { return _rank; }

    VexaFramework::PartRef<engine::Text> titleText, buttonText, yourText;
    VexaFramework::PartRef<PopupLeagueHelp> HelpObject;
    std::array<VexaFramework::PartRef<LeagueRewardRank>, 3> leagueMembers;
    VexaFramework::PartRef<LeagueRewardRank> leagueMemberMe;
    bool isReward = false;
    std::string rewardStr;

private:
    void Setup();

    std::shared_ptr<LeagueViewContext> _context;
    int32_t _rank = 0;
    // The popup closed and handed the reward on to the box (or to the tier popup without one).
    bool _handedOn = false;
};
