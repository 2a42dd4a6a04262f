#pragma once
// The league service: one per run, kept across scenes. It asks the server for the league when the
// player enters the lobby (online, level 26 or more), counts the league's end down once a second
// for the lobby button, adds the points of won levels at the lobby check, opens the invitation and
// the ranking, claims a finished league's result when the lobby is ready, and grants the reward.
//
//   LeagueSystem::Instance()->EnterLobby([scene] { return scene->IsAbleToShowLeagueReward(); },
//                                        lobbyCalls);
//   if (LeagueSystem::Instance()->IsLeagueAvailable()) button.Show();
//
// A claim that fails (no reply, a refusal) is not forgotten: the result stays pending and the next
// lobby check claims it again, so a result the server has recorded always reaches the player. The
// reward of a claimed result is granted exactly once (GrantLeagueReward), whichever view of the
// result sequence gets there first.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/league/LeagueInfo.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "framework/services/Singleton.h"
#include "net/LiveEventRecords.h"

// What the league asks of the lobby screen while the lobby is shown; each call may be absent
// (outside the lobby, or a lobby without the screen) and is then skipped.
struct LeagueLobbyCalls {
    // Shows or hides the lobby's league button (`UILobbyMain::SetLeagueButton`).
    std::function<void(bool show)> setLeagueButton;
    // The league button plays the medal animation of a try count (`UILobbyMain::SetLeagueAni`).
    std::function<void(int32_t tryCount)> setLeagueAni;
    // Hides the league button's tutorial pointer (`UILobbyMain::DestroyLeagueTuto`).
    std::function<void()> destroyLeagueTuto;
    // Shows the join invitation as a step of the lobby's entry popups; false when the lobby does
    // not take it now (the league then shows it queued itself).
    std::function<bool()> showInvitation;
    // Opens the level-start popup of the player's level (the invitation's continue).
    std::function<void()> showLevelStartPopup;
};

// The league's server messages, the popups it opens and the loading blocker. The defaults are the
// game's message catalogue, popup manager and blocker; a test hands its own.
struct LeagueSystemServices {
    std::function<void(std::function<void(const std::optional<VexaFramework::Network::LeagueInfoData>&)>)>
        requestInfo;
    // The ranking request; the catalogue stores a successful reply as the current league's ranking.
    std::function<void(std::function<void(bool)>)> requestRanking;
    std::function<void(std::function<void(const std::optional<VexaFramework::Network::LeagueRewardData>&)>)>
        requestReward;
    // Shows a popup slot queued behind the showing popup, with the dark background.
    std::function<void(const std::string& slot)> showPopup;
    // Clears every popup.
    std::function<void()> clearAllPopups;
    std::function<void()> showBlocker;
    std::function<void()> closeBlocker;
    // The device is offline.
    std::function<bool()> isOffline;
    // Grants one reward (id, count); the game's is RewardGrant::Apply.
    std::function<bool(int32_t iid, int32_t count)> grant;

    // The game's own.
    static LeagueSystemServices Game();
};

class LeagueSystem : public Singleton<LeagueSystem> {
public:
    // The error logged when a reward claim brings no result.
    static inline const char* const kRewardFailedLog = "리그 보상 수신 실패";

    // The league runs for this player: level 26 or more, a league held, time left.
    bool IsLeagueAvailable() const;
    // The league being run, or none when no league runs and no result is pending.
    static ::LeagueInfo* LeagueInfo();

    // Entry of the lobby: checks the held league (or asks the server for one) and keeps the
    // lobby's readiness test and screen calls for the once-a-second routine.
    void EnterLobby(std::function<bool()> onIsLobbyReady, LeagueLobbyCalls lobby = {});

    void ReinitLeagueSystem();
    // Takes a league-info reply; one that arrives while the lobby is shown runs the lobby check.
    void InitLeagueSystem(const std::optional<VexaFramework::Network::LeagueInfoData>& record);
    // (Re)starts the once-a-second routine.
    void CheckLeagueStart();
    void LeagueEnd();

    // The lobby button's time text gets the seconds left once a second.
    void RegAction(std::function<void(int32_t)> onLobbyTimeUpdate);
    // Forgets both lobby callbacks and the lobby's screen calls (the lobby has gone).
    void ClearAction();

    // The join invitation is due (isClick: a button press, which shows it every time).
    bool NeedToShowLeagueInfoPopup(bool isClick);
    // The same test without the once-a-run condition and without marking it.
    bool IsNeedToShowLeagueInfoPopup() const;
    bool IsRewardReady() const;

    // The lobby check: true when nothing of the league is shown now (no invitation, no points).
    // A result still pending after a failed claim is claimed again here.
    bool CheckLeague();

    // The reward claim; the completion gets whether a result came.
    void Net_RequestReward();
    void Net_RequestReward(std::function<void(bool)> onComplete);
    void ShowLeagueReward();

    // The ranking request; `onComplete` (may be empty) runs after a successful reply.
    void Net_LeagueRanking(std::function<void()> onComplete);

    // A press of the lobby's league button while a league runs: the invitation or the ranking.
    void OnClickLeagueButton();

    // The grant of a reward bundle, place 1 to 7 in order, each through the one reward grant.
    void AddPackageItem(const std::optional<VexaFramework::Network::LeagueRewardInfo>& bundle);
    void AddReward(int32_t id, int32_t count);
    static bool IsUnlimitedLifeItem(int32_t id) { return id >= 19 && id <= 21; }
    static bool IsLifeItem(int32_t id) { return id == 18; }

    // Grants the current league's claimed result (`myRewardInfo`) once; later calls do nothing.
    // Answers whether this call granted it.
    bool GrantLeagueReward();
    // The claimed result's reward has been granted (or there is none to grant).
    bool IsLeagueRewardGranted() const;

    // The flight of the reward icons to the lives icon (life rewards) or the level button (the
    // rest), then the grant and the tier popup. One entry per shown icon: its world position, its
    // sprite, whether it is a life reward.
    void ShowItemFX(const std::vector<engine::Vector3>& positions, const std::vector<std::string>& pictures,
                    const std::vector<bool>& isLife);

    // What the lobby being shown lets the league do (empty outside the lobby).
    const LeagueLobbyCalls& lobbyCalls() const { return _lobby; }

    // Replaces the services (a test's own messages and popups).
    void SetServices(LeagueSystemServices services);

    // The join invitation was already shown in this run.
    bool shownToday = false;
    // A reward claim is in flight.
    bool isRequesting = false;

    void OnDestroy() override;

private:
    engine::Routine CoUpdateTimer();
    engine::Routine ShowFXRoutine(engine::GameObject* object, engine::GameObject* target);
    engine::Routine DestroyObj(std::vector<engine::GameObject*> objects);
    // One step of the once-a-second routine; false when the routine ends.
    bool TimerStep();
    LeagueSystemServices& Services();

    std::shared_ptr<::LeagueInfo> _leagueInfo;
    engine::RoutineHandle coLeagueTimer;
    std::function<void(int32_t)> onLobbyTimeUpdate;
    std::function<bool()> _onIsLobbyReady;
    LeagueLobbyCalls _lobby;
    std::optional<LeagueSystemServices> _services;
    // The last claimed result's reward has been granted (true while there is none).
    bool _rewardGranted = true;
    // A claim failed: the next lobby check claims again.
    bool _claimRetryDue = false;

    friend class LeagueSystemTestAccess;
};
