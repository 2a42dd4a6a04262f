#pragma once
// The season pass's service for the whole run: it asks the server for the season, counts the
// season's end down once a second for the lobby's button, adds the points of won levels when the
// lobby is entered, decides when the start popup shows, sends the claims, and grants a claim's
// rewards when its reward box is collected (or closed in any other way: a claim the server
// recorded is always granted on the device, once). It keeps the lives cap in step with the VIP
// pass: 8 while the held season is a VIP one and runs, else 5, stored with the lives record so
// that a restart keeps it.
//
//   SeasonPassSystem::Instance()->EnterLobby([lobby] { return lobby->IsAbleToShowLeagueReward(); },
//                                            [sequence](PopupBase* shown) { ...wait for it... });
//
// The lobby's screen installs `lobbyLinks` (the button's animation and tutorial pointer); the
// league installs `isLeagueInfoPopupDue` so that its invitation goes first.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "framework/services/Singleton.h"
#include "net/LiveEventRecords.h"

namespace VexaFramework::Popup {
class PopupBase;
}
class SeasonPassInfo;

class SeasonPassSystem : public Singleton<SeasonPassSystem> {
public:
    using onIsLobbyReady = std::function<bool()>;
    using PopupShown = std::function<void(VexaFramework::Popup::PopupBase*)>;
    using Reward = VexaFramework::Network::SeasonPassReward;

    static constexpr const char* SeasonPassTutoKey = "SeasonPassTuto";
    static constexpr const char* SeasonStartLevelKey = "SeasonStartLevel_";

    // What the lobby's screen does for the season pass; absent outside the lobby.
    struct LobbyLinks {
        // The button's medal animation for the season's try count, then its track check.
        std::function<void()> setSeasonAni;
        // The button's tutorial pointer.
        std::function<void()> showSeasonPassTuto;
        // The button shown or hidden again by the season's state.
        std::function<void()> refreshButton;
    };

    // The season the service runs, or null.
    static ::SeasonPassInfo* SeasonPassInfo();

    // The player has reached the season's level (30) and a season with a record is held.
    bool IsLSeasonPassAvailable() const;
    bool IsInitSeasonPass() const { return _seasonPassInfo != nullptr; }
    bool IsSeasonPass() const;

    // The lobby's entry: with a running season the lobby check, else a new season request whose
    // reply is checked at once when it arrives. `onChecked` gets the popup the check opened (the
    // start popup) or null, once the check has run (or at once when nothing will run).
    void EnterLobby(onIsLobbyReady test, PopupShown onChecked = nullptr);
    // Asks the server for the season (nothing offline or below level 30); `onDone` runs after the
    // reply was taken in, or at once when nothing is asked.
    void ReinitSeasonPassSystem(std::function<void()> onDone = nullptr);
    void InitSeasonPassSystem(const std::optional<VexaFramework::Network::SeasonPassInfoData>& data);
    void CheckSeasonPassStart();
    // The lobby check; true when nothing happened. `shown` gets the start popup when it opened.
    bool CheckSeasonPass(VexaFramework::Popup::PopupBase** shown = nullptr);
    void RegAction(std::function<void(int32_t)> action) { onLobbyTimeUpdate = std::move(action); }
    void ClearAction() { onLobbyTimeUpdate = nullptr; }
    bool NeedToShowSeasonPassInfoPopup(bool isClick);
    void OnClickSeasonPassButton();

    // Sends the claim of `step` on the free or VIP track; `onDone` gets the server's rewards when
    // it accepted the claim (the step is marked and the rewards wait for their box), none else.
    void RequestReward(int32_t step, bool isVip, std::function<void(const std::optional<Reward>&)> onDone);
    // The VIP pass bought and confirmed: the season is VIP, the cap raised, step 1's VIP claim sent.
    void OnVipPassConfirmed(std::function<void(const std::optional<Reward>&)> onClaimed);

    void SetReceivedRewardInfo(const std::optional<Reward>& reward) { receivedRewardInfo = reward; }
    const std::optional<Reward>& GetReceivedRewardInfo() const { return receivedRewardInfo; }
    // Grants a claim's rewards, each through the one reward grant.
    void AddReward(int32_t reward, int32_t reward_num);
    void AddPackageItem(const std::optional<Reward>& reward);
    // Grants the waiting claim now, when its box went without being collected; nothing when no
    // claim waits (the flight of a collected box has taken it).
    void GrantPendingReward();
    // The collected box's icons fly to the life icon or the play button; 1.8 s later the claim's
    // rewards are granted.
    void ShowItemFX(const std::vector<engine::Vector3>& positions, const std::vector<std::string>& sprites,
                    const std::vector<bool>& heartFlags, const std::vector<bool>& skipFlags);
    // The VIP box collected (or closed): the cap raised, the lives filled, its claim granted.
    void CollectVipBox();

    int32_t GetShowTuto() const;
    void SetShowTuto();
    void SetSeasonStartLevel();
    int32_t GetSeasonStartLevel() const;
    void ResetAppEvent();
    // The tutorial test of the held season with the player's episodes.
    bool IsNeedToShowTutorial() const;

    // The lives cap of the held season: 8 until its end when it is a running VIP season, else 5.
    void ApplyLifeCap();

    std::function<void(int32_t)> onLobbyTimeUpdate;
    std::function<bool()> isLeagueInfoPopupDue;
    LobbyLinks lobbyLinks;
    bool shownToday = false;
    std::optional<Reward> receivedRewardInfo;
    int32_t startMoveCount = 0, startItemUseCount = 0, ingameItemUseCount = 0, ingameMove5Count = 0,
            ingameMove3Count = 0;

private:
    engine::Routine SeasonTimer();
    engine::Routine FlyAndGrant(std::vector<engine::GameObject*> flying, std::optional<Reward> reward);

    std::shared_ptr<::SeasonPassInfo> _seasonPassInfo;
    engine::RoutineHandle coLeagueTimer;
    onIsLobbyReady _onIsLobbyReady;
};
