/*
 * Holds the current season, keeps its timer and the lives cap up to date, and pays out claims.
 * EnterLobby uses the held season or fetches one, then CheckSeasonPass shows the start popup or
 * adds won points. RequestReward leaves a successful claim in receivedRewardInfo, where it waits
 * until ShowItemFX, CollectVipBox or GrantPendingReward takes it out and grants it. The season is
 * shared with ContentsData, which may still hold it after this service has let it go.
 */
#include "economy/seasonpass/SeasonPassSystem.h"

#include <chrono>

#include "data/DataManager.h"
#include "data/defines/DefineValues.h"
#include "data/records/GameOptionInfo.h"
#include "economy/CurrencyDisplayHooks.h"
#include "economy/LifeSystem.h"
#include "economy/RewardGrant.h"
#include "economy/live/ContentsData.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "economy/seasonpass/SeasonPassPopupParts.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/render/Tweens.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/SharedLog.h"
#include "framework/util/GlobalFunctions.h"
#include "net/NetworkMessageFunctions.h"

using VexaFramework::Network::NetworkMessageFunctions;
using VexaFramework::Network::SeasonPassInfoData;
using VexaFramework::Popup::PopupBase;
using VexaFramework::Popup::PopupLibrary;
using VexaFramework::Popup::PopupManager;

namespace {

int32_t CurrentGameLevel() {
    return DataManager::MyInfo().GetCurrentGameLevel();
}

}  // namespace

::SeasonPassInfo* SeasonPassSystem::SeasonPassInfo() {
    // HasInstance is asked first, so callers simply get null while there is no service.
    SeasonPassSystem* service = HasInstance() ? Instance() : nullptr;
    return service ? service->_seasonPassInfo.get() : nullptr;
}

bool SeasonPassSystem::IsLSeasonPassAvailable() const {
    // The season's own gate (level 30), not the league's: below it the service holds no season, so
    // no start popup shows for a player whose button stays hidden.
    return CurrentGameLevel() >= GameOptionInfo::seasonpass_start_level && _seasonPassInfo != nullptr;
}

// Looks at the time left, not the level. A season that has run out can still be held, and then
// this is false while IsLSeasonPassAvailable can be true.
bool SeasonPassSystem::IsSeasonPass() const {
    return _seasonPassInfo && _seasonPassInfo->GetSeasonPassRemainSeconds() > 0;
}

// Calls onChecked on both roads, with null when no popup was shown, so the lobby can wait for it.
// A season that has run out is fetched anew like a missing one.
void SeasonPassSystem::EnterLobby(onIsLobbyReady test, PopupShown onChecked) {
    // Kept on the service because SeasonTimer asks it too, long after this call.
    _onIsLobbyReady = std::move(test);
    if (IsSeasonPass()) {
        PopupBase* shown = nullptr;
        CheckSeasonPass(&shown);
        if (onChecked)
            onChecked(shown);
        return;
    }
    // The season arrives with the reply: the lobby's check runs on it at once, so that the start
    // popup and the button come on the first visit rather than the next one.
    engine::WeakRef<SeasonPassSystem> self(this);
    ReinitSeasonPassSystem([self, onChecked] {
        SeasonPassSystem* service = self.Get();
        PopupBase* shown = nullptr;
        // The lobby may have been left or covered while the request was out, so readiness is asked
        // again here; an unset test counts as ready.
        if (service && service->IsSeasonPass() && (!service->_onIsLobbyReady || service->_onIsLobbyReady()))
            service->CheckSeasonPass(&shown);
        if (service && service->lobbyLinks.refreshButton)
            service->lobbyLinks.refreshButton();
        if (onChecked)
            onChecked(shown);
    });
}

void SeasonPassSystem::ReinitSeasonPassSystem(std::function<void()> onDone) {
    if (VexaFramework::GlobalFunctions::IsOffline() ||
        CurrentGameLevel() < GameOptionInfo::league_start_level) {
        // The callback runs even when nothing is requested, or EnterLobby's caller would wait for
        // an answer that doesn't come.
        if (onDone)
            onDone();
        return;
    }
    engine::WeakRef<SeasonPassSystem> self(this);
    NetworkMessageFunctions::Net_SeasonPass_Info(
        [self, onDone](const std::optional<SeasonPassInfoData>& data) {
            // The season is stored before onDone runs, because EnterLobby's callback checks it at
            // once.
            if (SeasonPassSystem* service = self.Get())
                service->InitSeasonPassSystem(data);
            if (onDone)
                onDone();
        });
}

// An empty reply changes nothing, so a failed request doesn't cost the player the season already
// held.
void SeasonPassSystem::InitSeasonPassSystem(const std::optional<SeasonPassInfoData>& data) {
    if (!data)
        return;
    ContentsData* live = ContentsData::Instance();
    if (!live)
        return;
    live->InitSeasonPassInfo(*data);
    // IsLSeasonPassAvailable tests this field, so it is filled before the level check and dropped
    // again below if the level is too low.
    _seasonPassInfo = live->SeasonPassInfoShared();
    // ApplyLifeCap reads the season from ContentsData, so it has to follow InitSeasonPassInfo. It
    // runs before the level check and doesn't depend on it.
    ApplyLifeCap();
    if (IsLSeasonPassAvailable()) {
        CheckSeasonPassStart();
        return;
    }
    _seasonPassInfo.reset();
}

void SeasonPassSystem::CheckSeasonPassStart() {
    // Stops the running timer first, so that two don't report side by side. Starting again is also
    // needed after the timer has ended itself with an earlier season.
    if (coLeagueTimer)
        StopCoroutine(coLeagueTimer);
    coLeagueTimer = StartCoroutine(SeasonTimer());
}

engine::Routine SeasonPassSystem::SeasonTimer() {
    for (;;) {
        co_await engine::WaitForSecondsRealtime(1.f);
        const int32_t seconds = _seasonPassInfo ? _seasonPassInfo->GetSeasonPassRemainSeconds() : 0;
        // When a VIP season runs out, this takes the raised cap back. It repeats while the timer
        // runs on, but ApplyLifeCap acts only on a cap that is still raised.
        if (seconds <= 0 && _seasonPassInfo && _seasonPassInfo->isVipPass())
            ApplyLifeCap();
        if (onLobbyTimeUpdate)
            onLobbyTimeUpdate(seconds);
        // After the season's end the timer goes on reporting until the lobby is ready, so the
        // lobby gets the final value before the routine stops.
        if (_onIsLobbyReady && seconds <= 0 && _onIsLobbyReady()) {
            // The handle is cleared so that CheckSeasonPassStart doesn't try to stop a finished
            // routine.
            coLeagueTimer = {};
            co_return;
        }
    }
}

// Returns true when there was nothing to do, false after asking for the start popup or adding
// points. The popup goes first; pending points then stay where they are for a later check. `shown`
// is written only on the popup road.
bool SeasonPassSystem::CheckSeasonPass(PopupBase** shown) {
    if (IsLSeasonPassAvailable())
        CheckSeasonPassStart();
    if (NeedToShowSeasonPassInfoPopup(false)) {
        PopupBase* popup = SeasonPassPopupParts::ShowAfterActive(&PopupLibrary::PopUpSeasonPassStart);
        if (shown)
            *shown = popup;
        return false;
    }
    ContentsData* live = ContentsData::Instance();
    ::SeasonPassInfo* season = live ? live->SeasonPassInfo() : nullptr;
    if (!season || season->addedSeasonPassPoint <= 0)
        return true;
    // Moves the pending points over and empties them, so the next visit doesn't add them twice: 40
    // held and 5 pending become 45 and 0. The animation starts after the totals are right.
    season->mySeasonPoint += season->addedSeasonPassPoint;
    season->addedSeasonPassPoint = 0;
    if (lobbyLinks.setSeasonAni)
        lobbyLinks.setSeasonAni();
    return false;
}

// Asking has an effect: a true answer marks the popup as shown. A click passes the shown and
// league checks but sets the mark too, so after opening the track by its button the start popup
// doesn't follow.
bool SeasonPassSystem::NeedToShowSeasonPassInfoPopup(bool isClick) {
    if (!IsLSeasonPassAvailable())
        return false;
    if (shownToday && !isClick)
        return false;
    // The league's popup goes first. shownToday isn't set here, so the season's turn is put off,
    // not lost.
    if (!isClick && isLeagueInfoPopupDue && isLeagueInfoPopupDue())
        return false;
    shownToday = true;
    return true;
}

void SeasonPassSystem::OnClickSeasonPassButton() {
    if (NeedToShowSeasonPassInfoPopup(true))
        SeasonPassPopupParts::ShowAfterActive(&PopupLibrary::PopUpSeasonPass);
}

void SeasonPassSystem::RequestReward(int32_t step, bool isVip,
                                     std::function<void(const std::optional<Reward>&)> onDone) {
    engine::WeakRef<SeasonPassSystem> self(this);
    NetworkMessageFunctions::Net_SeasonPass_Reward(
        [self, step, isVip, onDone](const std::optional<VexaFramework::Network::SeasonPassRewardData>& data) {
            SeasonPassSystem* service = self.Get();
            // On failure the callback gets an empty reward and neither the season nor a waiting
            // claim is changed.
            if (!service || !data || !data->success || !data->rewardInfo) {
                if (onDone)
                    onDone(std::nullopt);
                return;
            }
            if (ContentsData* live = ContentsData::Instance(); live && live->SeasonPassInfo()) {
                // The step is marked before onDone, since the row redraws from the season's record
                // in that callback.
                live->SeasonPassInfo()->UpdataeSeasonProgerssData(step, isVip);
                if (isVip && data->rewardInfo->reward_1 == 1005)
                    live->SeasonPassInfo()->SetVipFrame();
            }
            // A claim whose box never showed is granted before the new one waits.
            service->GrantPendingReward();
            // Stored before onDone, because the box opened from there reads the claim from this
            // field in its Start.
            service->receivedRewardInfo = data->rewardInfo;
            if (onDone)
                onDone(data->rewardInfo);
        },
        step, isVip);
}

// The order matters: the season must count as VIP before ApplyLifeCap looks at it. Buying the pass
// then claims step 1's VIP reward by itself.
void SeasonPassSystem::OnVipPassConfirmed(std::function<void(const std::optional<Reward>&)> onClaimed) {
    if (_seasonPassInfo)
        _seasonPassInfo->UpdateSeasonPassVip();
    ApplyLifeCap();
    RequestReward(1, true, std::move(onClaimed));
}

void SeasonPassSystem::AddReward(int32_t reward, int32_t reward_num) {
    if (reward_num <= 0)
        return;
    if (reward == 1005) {
        // The frame is the season's: the claim marked it (and the server keeps it).
        if (_seasonPassInfo)
            _seasonPassInfo->SetVipFrame();
        return;
    }
    // If the grant is refused, no effect plays, so the player doesn't see a reward that wasn't
    // given.
    if (!RewardGrant::Apply(reward, reward_num))
        return;
    if (reward == 1000)
        CurrencyDisplayHooks::ShowCoinEffect();
    else if (reward == 1001)
        CurrencyDisplayHooks::PlayJewelObtainEffect(reward_num);
    else if (reward == 1002)
        CurrencyDisplayHooks::PlayBatteryObtainEffect(reward_num);
    else
        CurrencyDisplayHooks::UpdateTopUIInfo();
}

// Passes on the four rewards without checking them, as AddReward skips empty ones by their count.
void SeasonPassSystem::AddPackageItem(const std::optional<Reward>& reward) {
    if (!reward)
        return;
    AddReward(reward->reward_1, reward->reward_1_num);
    AddReward(reward->reward_2, reward->reward_2_num);
    AddReward(reward->reward_3, reward->reward_3_num);
    AddReward(reward->reward_4, reward->reward_4_num);
}

void SeasonPassSystem::GrantPendingReward() {
    // The claim is taken out before it is granted, so a second call finds nothing. The reset is
    // needed: an optional that was moved from still counts as holding a value.
    std::optional<Reward> pending = std::move(receivedRewardInfo);
    receivedRewardInfo.reset();
    AddPackageItem(pending);
}

void SeasonPassSystem::ShowItemFX(const std::vector<engine::Vector3>& positions,
                                  const std::vector<std::string>& sprites,
                                  const std::vector<bool>& heartFlags, const std::vector<bool>& skipFlags) {
    // The claim leaves the waiting place now, so that no other road grants it again.
    std::optional<Reward> reward = std::move(receivedRewardInfo);
    receivedRewardInfo.reset();
    engine::World& world = engine::World::Current();
    // The top bar's life icon and the lobby's play button, under either of their names.
    engine::GameObject* life = world.Find("IconLife");
    if (!life)
        life = world.Find("HeartIcon");
    engine::GameObject* play = world.Find("Button_GameStart");
    if (!play)
        play = world.Find("StartButton");
    std::vector<engine::GameObject*> flying;
    // The lists are indexed by slot. A missing skip flag means the item flies, a missing heart
    // flag means the play button, and a missing sprite means an empty picture.
    for (size_t i = 0; i < positions.size(); ++i) {
        if (i < skipFlags.size() && skipFlags[i])
            continue;
        engine::GameObject* target = i < heartFlags.size() && heartFlags[i] ? life : play;
        // Without a target the icon is left out, but its reward isn't lost: FlyAndGrant pays the
        // whole claim, skipped currencies included.
        if (!target)
            continue;
        engine::Image* icon = VexaFramework::Popup::BuildImage(*target, "SeasonPassRewardFly",
                                                               i < sprites.size() ? sprites[i] : "", {0, 0},
                                                               {120, 120}, {1, 1, 1, 1});
        icon->raycastTarget = false;
        engine::Transform& t = icon->gameObject()->transform();
        // The icon is a child of its target, so it is first moved to the slot's place in the box
        // and flies home from there.
        t.set_position(positions[i]);
        const engine::Vector3 to = target->transform().position();
        engine::Sequence flight = engine::Tweens::CreateSequence();
        // The pause of 0.5 s and the flight of 1.3 s add up to the 1.8 s that FlyAndGrant waits;
        // change them together, or the grant won't meet the landing.
        flight.AppendInterval(0.5f);
        flight.Append(engine::Tweens::Move(&t, to, 1.3f).SetEase(engine::Ease::InSine));
        flight.Join(engine::Tweens::Scale(&t, 0.6f, 1.3f));
        flying.push_back(icon->gameObject());
    }
    // Started even with no icons, since this routine is what grants the claim. It runs on the
    // service, so the box may close meanwhile.
    StartCoroutine(FlyAndGrant(std::move(flying), std::move(reward)));
}

engine::Routine SeasonPassSystem::FlyAndGrant(std::vector<engine::GameObject*> flying,
                                              std::optional<Reward> reward) {
    // The icons hang under lobby objects that may be destroyed during the wait, so they are held
    // weakly and the lost ones are skipped below.
    std::vector<engine::WeakRef<engine::GameObject>> kept(flying.begin(), flying.end());
    co_await engine::WaitForSecondsRealtime(1.8f);
    AddPackageItem(reward);
    for (auto& icon : kept)
        if (engine::GameObject* go = icon.Get())
            engine::Destroy(go);
    co_await engine::WaitForSecondsRealtime(0.5f);
}

// The cap is applied before UpdateMaxLife, so that call works with the VIP value. Calling this
// without a waiting claim grants nothing but still refreshes the cap and the top bar.
void SeasonPassSystem::CollectVipBox() {
    ApplyLifeCap();
    if (LifeSystem* lives = LifeSystem::Instance())
        lives->UpdateMaxLife();
    GrantPendingReward();
    CurrencyDisplayHooks::UpdateTopUIInfo();
}

// Reads 0 until SetShowTuto stores 1. The key is used without a season id, unlike the start
// level's.
int32_t SeasonPassSystem::GetShowTuto() const {
    return engine::Preferences::Shared().GetInt(SeasonPassTutoKey, 0);
}

void SeasonPassSystem::SetShowTuto() {
    engine::Preferences::Shared().SetInt(SeasonPassTutoKey, 1);
}

void SeasonPassSystem::SetSeasonStartLevel() {
    if (!_seasonPassInfo)
        return;
    const std::string key = SeasonStartLevelKey + std::to_string(_seasonPassInfo->GetMySeasonId());
    // 0 stands for "not stored yet", so the first level seen in a season stays: stored at level
    // 42, it is still 42 when the player reaches 60. The season id in the key gives the next
    // season its own value.
    if (engine::Preferences::Shared().GetInt(key, 0) == 0)
        engine::Preferences::Shared().SetInt(key, DataManager::UserInfo().GetCurrentGameLevel());
}

// Gives 1 without a season, and 0 for a held season whose start level hasn't been stored.
int32_t SeasonPassSystem::GetSeasonStartLevel() const {
    if (!_seasonPassInfo)
        return 1;
    return engine::Preferences::Shared().GetInt(
        SeasonStartLevelKey + std::to_string(_seasonPassInfo->GetMySeasonId()), 0);
}

void SeasonPassSystem::ResetAppEvent() {
    startMoveCount = startItemUseCount = ingameItemUseCount = ingameMove5Count = ingameMove3Count = 0;
}

bool SeasonPassSystem::IsNeedToShowTutorial() const {
    ContentsData* live = ContentsData::Instance();
    // Falls back on ContentsData's season, because the service drops its own below the level gate.
    const ::SeasonPassInfo* season =
        _seasonPassInfo ? _seasonPassInfo.get() : (live ? live->SeasonPassInfo() : nullptr);
    if (!season)
        return false;
    const EpisodeProgressContainer& episodes = DataManager::EpisodeProgress();
    return season->IsNeedToShowTutorial(episodes.currentEpisodeCode, episodes.GetMyMaxEpisodeCode());
}

// Brings the lives cap in line with the season, so it can be called whenever either may have
// changed. A VIP pass with time left raises the cap for the seconds remaining; in other cases a
// raised cap is reset.
void SeasonPassSystem::ApplyLifeCap() {
    LifeSystem* lives = LifeSystem::Instance();
    if (!lives)
        return;
    ContentsData* live = ContentsData::Instance();
    const ::SeasonPassInfo* season = live ? live->SeasonPassInfo() : nullptr;
    if (season && season->isVipPass() && season->GetSeasonPassRemainSeconds() > 0) {
        lives->RaiseMaxLife(DefineValues::VIP_MAX_LIFE, season->GetSeasonPassRemainSeconds());
        return;
    }
    // Checks both the current cap and the stored life data, as either may still carry the raise.
    // With neither raised the call does nothing, which suits the timer's repeats.
    const bool raised = DefineValues::MAX_LIFE() != DefineValues::BASE_MAX_LIFE ||
                        (lives->lifeData && lives->lifeData->raisedMaxLife > 0);
    if (raised)
        lives->ResetMaxLife();
}
