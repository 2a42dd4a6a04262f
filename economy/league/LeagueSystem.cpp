/*
 * Drives the league from lobby entry to the granted reward. EnterLobby checks the held league or
 * requests a record, which ContentsData stores and this class shares. A once-a-second routine then
 * reports the time left and, when the lobby is ready, starts the claim; a successful claim opens
 * the reward popup, and the icon flight ends in the grant and the tier popup. Server replies reach
 * the object through weak references, and isRequesting keeps the routine from claiming again while
 * a claim is in flight.
 */
#include "economy/league/LeagueSystem.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/DataManager.h"
#include "data/records/GameOptionInfo.h"
#include "economy/RewardGrant.h"
#include "economy/live/ContentsData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/services/SharedLog.h"
#include "framework/util/GlobalFunctions.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"

namespace Net = VexaFramework::Network;
using VexaFramework::Popup::PopupManager;

namespace {

bool PlayerReachedLeague() {
    return DataManager::MyInfo().current_game_level >= GameOptionInfo::league_start_level;
}

// Runs an optional callback: an empty function is skipped, and a returned value is discarded.
template <class F, class... Args>
void Call(const F& f, Args&&... args) {
    if (f)
        f(std::forward<Args>(args)...);
}

}  // namespace

LeagueSystemServices LeagueSystemServices::Game() {
    LeagueSystemServices s;
    s.requestInfo = [](auto done) { Net::NetworkMessageFunctions::Net_League_Info(std::move(done)); };
    s.requestRanking = [](auto done) { Net::NetworkMessageFunctions::Net_League_Rank(std::move(done)); };
    s.requestReward = [](auto done) { Net::NetworkMessageFunctions::Net_League_Reward(std::move(done)); };
    s.showPopup = [](const std::string& slot) {
        if (PopupManager* popups = PopupManager::Instance())
            popups->ShowPopup(slot, true, false, false, nullptr, true);
    };
    s.clearAllPopups = [] {
        if (PopupManager* popups = PopupManager::Instance())
            popups->ClearAll();
    };
    s.showBlocker = [] {
        if (UILoadingBlocker* blocker = UILoadingBlocker::Instance())
            blocker->ShowLoadingBlocker(false);
    };
    s.closeBlocker = [] {
        // Asks HasInstance first, so closing only ever touches a blocker that already exists.
        if (UILoadingBlocker::HasInstance())
            UILoadingBlocker::Instance()->CloseLoadingBlocker();
    };
    s.isOffline = [] { return VexaFramework::GlobalFunctions::IsOffline(); };
    s.grant = [](int32_t iid, int32_t count) { return RewardGrant::Apply(iid, count); };
    return s;
}

// The game's services are built on first use, so services set before that are used from the start.
LeagueSystemServices& LeagueSystem::Services() {
    if (!_services)
        _services = LeagueSystemServices::Game();
    return *_services;
}

void LeagueSystem::SetServices(LeagueSystemServices services) {
    _services = std::move(services);
}

// A league at 0 seconds is no longer available, yet it can still be held here so that its result
// can be claimed.
bool LeagueSystem::IsLeagueAvailable() const {
    return PlayerReachedLeague() && _leagueInfo && _leagueInfo->GetLeagueRemainSeconds() > 0;
}

::LeagueInfo* LeagueSystem::LeagueInfo() {
    if (!HasInstance())
        return nullptr;
    return Instance()->_leagueInfo.get();
}

void LeagueSystem::EnterLobby(std::function<bool()> onIsLobbyReady, LeagueLobbyCalls lobby) {
    // Must come before CheckLeague, which uses these calls for the invitation and the medal
    // animation.
    _lobby = std::move(lobby);
    if (_leagueInfo)
        CheckLeague();
    else
        ReinitLeagueSystem();
    // InitLeagueSystem takes a set readiness test as the sign that the lobby is being shown when a
    // reply arrives.
    _onIsLobbyReady = std::move(onIsLobbyReady);
}

// Sends nothing while offline or below the league's start level. A service set without an offline
// test counts as online.
void LeagueSystem::ReinitLeagueSystem() {
    if (Services().isOffline && Services().isOffline())
        return;
    if (!PlayerReachedLeague())
        return;
    engine::WeakRef<LeagueSystem> self(this);
    Services().requestInfo([self](const std::optional<Net::LeagueInfoData>& record) {
        if (LeagueSystem* league = self.Get())
            league->InitLeagueSystem(record);
    });
}

// An empty reply leaves the held league and the timer as they were.
void LeagueSystem::InitLeagueSystem(const std::optional<Net::LeagueInfoData>& record) {
    if (!record)
        return;
    ContentsData* live = ContentsData::Instance();
    if (!live)
        return;
    live->InitLeagueInfo(*record);
    _leagueInfo = live->LeagueInfoShared();
    // The new record carries its own reward_available, so a retry noted for the previous one is
    // dropped.
    _claimRetryDue = false;
    // An ended league is kept while its result is unclaimed: with 0 seconds left and
    // reward_available true, the routine still starts and makes the claim.
    if (IsLeagueAvailable() || record->reward_available) {
        CheckLeagueStart();
        // The reply came while the player is in the lobby: the invitation and the button need not
        // wait for the next visit.
        if (_onIsLobbyReady) {
            CheckLeague();
            Call(_lobby.setLeagueButton, true);
        }
    } else {
        // ContentsData keeps the ended league; the next lobby entry asks the server again.
        _leagueInfo.reset();
    }
}

// Stops the running routine first, so repeated calls do not leave two countdowns side by side.
void LeagueSystem::CheckLeagueStart() {
    if (coLeagueTimer)
        StopCoroutine(coLeagueTimer);
    coLeagueTimer = StartCoroutine(CoUpdateTimer());
}

engine::Routine LeagueSystem::CoUpdateTimer() {
    while (true) {
        co_await engine::WaitForSecondsRealtime(1.f);
        if (!TimerStep()) {
            // Clearing the handle lets CheckLeague see that no routine runs and start one for a
            // retried claim.
            coLeagueTimer = {};
            co_return;
        }
    }
}

// The time is reported whether or not the lobby is ready, but a claim waits for readiness: at 0
// seconds with a popup in the way, the step answers true and tries again a second later. A pending
// result is claimed even with time left and the routine goes on; at 0 seconds without one, the
// claim is made and the routine ends.
bool LeagueSystem::TimerStep() {
    if (!_leagueInfo)
        return false;
    const int32_t s = _leagueInfo->GetLeagueRemainSeconds();
    // The routine stays alive during a claim but reports no time and starts no second claim.
    if (isRequesting)
        return true;
    Call(onLobbyTimeUpdate, s);
    if (_onIsLobbyReady && _onIsLobbyReady()) {
        if (IsRewardReady()) {
            Net_RequestReward();
        } else if (s == 0) {
            Net_RequestReward();
            return false;
        }
    }
    return true;
}

// Does nothing while the league still has time. Otherwise it lets go of the league here, so the
// next EnterLobby requests a record instead of checking the old one.
void LeagueSystem::LeagueEnd() {
    if (IsLeagueAvailable())
        return;
    Call(_lobby.setLeagueButton, false);
    if (coLeagueTimer)
        StopCoroutine(coLeagueTimer);
    coLeagueTimer = {};
    _leagueInfo.reset();
}

void LeagueSystem::RegAction(std::function<void(int32_t)> action) {
    onLobbyTimeUpdate = std::move(action);
}

// The countdown routine may go on running, but without a readiness test TimerStep makes no claim.
void LeagueSystem::ClearAction() {
    onLobbyTimeUpdate = nullptr;
    _onIsLobbyReady = nullptr;
    _lobby = {};
}

bool LeagueSystem::IsNeedToShowLeagueInfoPopup() const {
    // The availability test comes first because it also proves that _leagueInfo is set.
    return IsLeagueAvailable() && _leagueInfo->IsJoinAvailable();
}

// Marks the invitation as shown only when it answers true. In one run, a first lobby check gets
// true, a second gets false, and a button press still gets true.
bool LeagueSystem::NeedToShowLeagueInfoPopup(bool isClick) {
    if (!IsNeedToShowLeagueInfoPopup() || (shownToday && !isClick))
        return false;
    shownToday = true;
    return true;
}

bool LeagueSystem::IsRewardReady() const {
    return _leagueInfo && _leagueInfo->IsRewardAvailable();
}

bool LeagueSystem::CheckLeague() {
    if (IsLeagueAvailable())
        CheckLeagueStart();
    // A claim that failed earlier is made again now: the server keeps the result until it is
    // claimed, so nothing it has recorded is lost to a dropped reply.
    if (_claimRetryDue && _leagueInfo && !isRequesting) {
        _claimRetryDue = false;
        // The failed claim cleared this flag through SetRewarded; setting it again makes
        // IsRewardReady true, so a later TimerStep repeats the claim.
        _leagueInfo->MutableData().reward_available = true;
        // A running league had its routine restarted above; an ended one may have none left.
        if (!coLeagueTimer)
            CheckLeagueStart();
    }
    // The invitation goes first. Points won stay pending in addedLeaguePoint until a check that
    // does not show it.
    if (NeedToShowLeagueInfoPopup(false)) {
        if (!(_lobby.showInvitation && _lobby.showInvitation()))
            Call(Services().showPopup, std::string("PopUpLeagueInfo"));
        return false;
    }
    ContentsData* live = ContentsData::Instance();
    ::LeagueInfo* current = live ? live->LeagueInfo() : nullptr;
    if (!current || current->addedLeaguePoint <= 0)
        return true;
    // Keeps the amount for the event, because the field is zeroed first so that the next check
    // does not add it twice. With 40 points held and 8 pending, the total becomes 48, pending 0,
    // and the event gets 8.
    const int32_t p = current->addedLeaguePoint;
    current->myLeaguePoint += p;
    current->addedLeaguePoint = 0;
    Call(_lobby.setLeagueAni, current->tryCount);
    AppEventManager::AppEvent_League_Get_Medal(p, false);
    return false;
}

void LeagueSystem::Net_RequestReward() {
    // The bare this is enough here: the overload below runs the completion only after its weak
    // reference has resolved.
    Net_RequestReward([this](bool ok) {
        if (ok)
            ShowLeagueReward();
    });
}

void LeagueSystem::Net_RequestReward(std::function<void(bool)> onComplete) {
    // Set before the request goes out, so the reply handler is what clears it, however early it
    // runs.
    isRequesting = true;
    Call(Services().showBlocker);
    engine::WeakRef<LeagueSystem> self(this);
    // Keeps the league the claim was made for alive, so the reply is written to it even if
    // _leagueInfo is reset or replaced meanwhile.
    std::shared_ptr<::LeagueInfo> claimed = _leagueInfo;
    Services().requestReward([self, claimed, onComplete](const std::optional<Net::LeagueRewardData>& reply) {
        LeagueSystem* league = self.Get();
        if (!league)
            return;
        Call(league->Services().closeBlocker);
        league->isRequesting = false;
        // Cleared on failure too; otherwise TimerStep would claim again every second.
        // _claimRetryDue carries the failed claim to the next lobby check instead.
        if (claimed)
            claimed->SetRewarded();
        if (reply && claimed) {
            claimed->SetLeagueRewardInfo(*reply);
            // Arms GrantLeagueReward for exactly one grant of this result.
            league->_rewardGranted = false;
        } else {
            VexaFramework::SharedLog::Error(kRewardFailedLog);
            // Claimed again at the next lobby check.
            league->_claimRetryDue = claimed != nullptr;
        }
        Call(onComplete, reply.has_value() && claimed != nullptr);
    });
    if (IsLeagueAvailable())
        CheckLeagueStart();
    else
        Call(_lobby.setLeagueButton, false);
}

void LeagueSystem::ShowLeagueReward() {
    // Clearing comes first because showPopup queues behind a showing popup, which would hold the
    // reward back.
    Call(Services().clearAllPopups);
    Call(_lobby.destroyLeagueTuto);
    Call(Services().showPopup, std::string("PopUpLeagueReward"));
}

void LeagueSystem::Net_LeagueRanking(std::function<void()> onComplete) {
    Call(Services().showBlocker);
    engine::WeakRef<LeagueSystem> self(this);
    Services().requestRanking([self, onComplete](bool ok) {
        LeagueSystem* league = self.Get();
        if (!league)
            return;
        Call(league->Services().closeBlocker);
        // A failed ranking closes the blocker and ends here, so onComplete does not run and no
        // popup opens.
        if (!ok)
            return;
        ContentsData* live = ContentsData::Instance();
        if (live) {
            live->leagueAppevenData.isJoinAppevent = true;
            // The start level is stored before onComplete, so whatever that opens already reads
            // the new value.
            if (::LeagueInfo* current = live->LeagueInfo())
                current->SetLeagueStartLevel();
        }
        Call(onComplete);
    });
}

void LeagueSystem::OnClickLeagueButton() {
    if (_leagueInfo)
        _leagueInfo->LeagueIconClickCount();
    // The event is sent even with no league held, while the click counter needs one.
    AppEventManager::AppEvent_League_Icon_Click();
    if (NeedToShowLeagueInfoPopup(true)) {
        Call(Services().showPopup, std::string("PopUpLeagueInfo"));
        return;
    }
    engine::WeakRef<LeagueSystem> self(this);
    Net_LeagueRanking([self] {
        if (LeagueSystem* league = self.Get())
            Call(league->Services().showPopup, std::string("PopUpLeagueRank"));
    });
}

void LeagueSystem::AddPackageItem(const std::optional<Net::LeagueRewardInfo>& bundle) {
    if (!bundle)
        return;
    const Net::LeagueRewardInfo& b = *bundle;
    // Unused places need no test here: AddReward skips a count of 0 or less, so a bundle with only
    // reward_1_num above 0 makes one grant.
    const std::pair<int32_t, int32_t> places[] = {{b.reward_1, b.reward_1_num}, {b.reward_2, b.reward_2_num},
                                                  {b.reward_3, b.reward_3_num}, {b.reward_4, b.reward_4_num},
                                                  {b.reward_5, b.reward_5_num}, {b.reward_6, b.reward_6_num},
                                                  {b.reward_7, b.reward_7_num}};
    for (const auto& [id, count] : places) AddReward(id, count);
}

void LeagueSystem::AddReward(int32_t id, int32_t count) {
    // Every kind (items, lives, unlimited life, coins, jewels, batteries, timed boosters) goes
    // through the one grant, which knows each id's target.
    if (count <= 0)
        return;
    Call(Services().grant, id, count);
}

bool LeagueSystem::GrantLeagueReward() {
    if (_rewardGranted)
        return false;
    // Set before the grant, so a call made during it is turned away. It stays set even if no
    // result is found below.
    _rewardGranted = true;
    ContentsData* live = ContentsData::Instance();
    ::LeagueInfo* current = live ? live->LeagueInfo() : nullptr;
    if (!current || !current->leagueRewardData)
        return false;
    AddPackageItem(current->leagueRewardData->myRewardInfo);
    // A claimed result without a reward bundle answers false, since nothing was granted.
    return current->leagueRewardData->myRewardInfo.has_value();
}

bool LeagueSystem::IsLeagueRewardGranted() const {
    return _rewardGranted;
}

void LeagueSystem::ShowItemFX(const std::vector<engine::Vector3>& positions,
                              const std::vector<std::string>& pictures, const std::vector<bool>& isLife) {
    engine::World& world = engine::World::Current();
    // The lobby's names for the lives icon and the level button, under either spelling.
    engine::GameObject* lifeIcon = world.Find("IconLife");
    if (!lifeIcon)
        lifeIcon = world.Find("HeartIcon");
    engine::GameObject* startButton = world.Find("Button_GameStart");
    if (!startButton)
        startButton = world.Find("StartButton");
    std::vector<engine::GameObject*> objects;
    // The shortest list decides: 3 positions with 2 pictures give 2 icons. With none, DestroyObj
    // still runs, so the grant and the tier popup follow anyway.
    const size_t n = std::min({positions.size(), pictures.size(), isLife.size()});
    for (size_t i = 0; i < n; ++i) {
        engine::GameObject* target = isLife[i] ? lifeIcon : startButton;
        engine::GameObject* icon = engine::GameObject::Create("LeagueRewardFX");
        engine::RectTransform::Ensure(icon)->set_sizeDelta({110, 110});
        icon->transform().set_position(positions[i]);
        auto* image = icon->AddComponent<engine::Image>();
        image->sprite = pictures[i];
        image->raycastTarget = false;
        // The icon keeps its world position under its target. Without a target it is kept across
        // scene loads and does not fly; DestroyObj removes it.
        if (target)
            icon->transform().SetParent(&target->transform(), true);
        else
            world.DontDestroyOnLoad(icon);
        StartCoroutine(ShowFXRoutine(icon, target));
        objects.push_back(icon);
    }
    StartCoroutine(DestroyObj(std::move(objects)));
}

engine::Routine LeagueSystem::ShowFXRoutine(engine::GameObject* object, engine::GameObject* target) {
    // Weak references are taken before the wait, because the icon or its target may be destroyed
    // during it.
    engine::WeakRef<engine::GameObject> icon(object);
    engine::WeakRef<engine::GameObject> to(target);
    co_await engine::WaitForSeconds(0.5f);
    if (!icon.Get() || !to.Get())
        co_return;
    // The target's position is read after the wait. The 0.5 second wait and the 1.3 second flight
    // add up to the 1.8 seconds after which DestroyObj removes the icons.
    engine::Tweens::Move(&icon->transform(), to->transform().position(), 1.3f).SetEase(engine::Ease::InSine);
    engine::Tweens::Scale(&icon->transform(), 0.6f, 1.3f);
}

engine::Routine LeagueSystem::DestroyObj(std::vector<engine::GameObject*> objects) {
    std::vector<engine::WeakRef<engine::GameObject>> icons(objects.begin(), objects.end());
    co_await engine::WaitForSeconds(1.8f);
    // Does not depend on the icons still existing, and does nothing if another view has already
    // granted the reward.
    GrantLeagueReward();
    for (auto& icon : icons)
        if (engine::GameObject* go = icon.Get())
            engine::World::Current().Destroy(go);
    co_await engine::WaitForSeconds(0.5f);
    Call(Services().clearAllPopups);
    Call(Services().showPopup, std::string("PopUpLeagueTier"));
}

void LeagueSystem::OnDestroy() {
    // Lets go of the lobby's callbacks before the singleton itself is torn down.
    ClearAction();
    Singleton<LeagueSystem>::OnDestroy();
}
