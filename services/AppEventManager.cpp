/*
 * Builds the app events for levels, currencies, purchases, ads, the season pass and the league. A
 * reporter calls Begin to empty the shared dicParam map, fills it with Add, and lets Send pass it
 * through SendEvent to the recorder's AppEventSink. Because there is only one map, an event must
 * be finished before the next one begins, and nothing called in between may start another. Values
 * owned by other systems come through callbacks on AnalyticsService; when one is not installed,
 * the reporter falls back to a default or sends nothing.
 */
#include "services/AppEventManager.h"

#include <exception>

#include "engine/core/Time.h"
#include "engine/io/Preferences.h"
#include "engine/io/TextFormat.h"
#include "framework/services/AndroidNativeUtils.h"
#include "framework/services/SharedLog.h"
#include "services/AnalyticsService.h"
#include "services/PlayerValues.h"

namespace {

using platform::AnalyticsValue;

// Clears the shared map for a new event and hands it out; nullptr when no service can be had
// (the run is quitting), in which case nothing is sent.
platform::AnalyticsParams* Begin() {
    AnalyticsService* service = AnalyticsService::Instance();
    if (!service)
        return nullptr;
    // Clearing at the start, not after sending, also removes what an event abandoned halfway left
    // behind.
    service->dicParam.clear();
    return &service->dicParam;
}

// Each key once: a second value for a key replaces the first in its place.
void Add(platform::AnalyticsParams& params, const std::string& key, AnalyticsValue value) {
    for (platform::AnalyticsParam& p : params)
        if (p.key == key) {
            p.value = std::move(value);
            return;
        }
    params.push_back({key, std::move(value)});
}

// Sends whatever the shared map holds now, so it belongs after Begin and the last Add. The
// optional number travels beside the map as the event's value; leaving it out is different from
// passing 0.
void Send(const std::string& name, std::optional<float> valueToSum = std::nullopt) {
    if (AnalyticsService* service = AnalyticsService::Instance())
        AppEventManager::SendEvent(name, service->dicParam, valueToSum);
}

std::string YesNo(bool yes) {
    return yes ? "YES" : "NO";
}

// An unlisted mode gives an empty text, and the level events still carry the LEVEL_GAME_MODE key
// with it.
std::string GameModeString(int32_t nMode) {
    switch (nMode) {
        case 0:
            return "COLLECT_MODE";
        case 1:
            return "BRING_DOWN_MODE";
        case 2:
            return "COLLECTTILE_MODE_MODE";
        case 3:
            return "SPLASH_MODE";
        default:
            return "";
    }
}

// Reports one more than the lives callback returns: 4 left gives 5. With no service or no callback
// the count is 0, so the result is 1.
int32_t LivesPlusOne() {
    AnalyticsService* service = AnalyticsService::Instance();
    int32_t lives = service && service->lifeCount ? service->lifeCount() : 0;
    return lives + 1;
}

std::string DeviceLanguage() {
    AnalyticsService* service = AnalyticsService::Instance();
    return service && service->deviceLanguage ? service->deviceLanguage() : "English";
}

// A missing service counts as not initialized, so the launch funnel stays silent in that case too.
bool SinkInitialized() {
    AnalyticsService* service = AnalyticsService::Instance();
    return service && service->isSinkInitialized;
}

// Three cases end in none: no service, no installed callback, or a callback that itself answers
// none. Most season reporters then send nothing, while AppEvent_PURCHASES only leaves out its
// season keys.
std::optional<SeasonPassAnalytics> SeasonPass() {
    AnalyticsService* service = AnalyticsService::Instance();
    if (!service || !service->seasonPass)
        return std::nullopt;
    return service->seasonPass();
}

// A missing number becomes a default-constructed value, so the key stays in the event and is not
// mistaken for a real 0.
AnalyticsValue OrNull(std::optional<int32_t> v) {
    return v ? AnalyticsValue(*v) : AnalyticsValue();
}

void AddSeasonSet(platform::AnalyticsParams& p, const SeasonPassAnalytics& season) {
    // Read once so that LEVEL_NUMBER, the highest playable level and its range of 50 agree within
    // one event.
    int32_t level = PlayerValues::CurrentGameLevel();
    Add(p, "LEVEL_NUMBER", level);
    Add(p, "SEASON_NUMBER", OrNull(season.seasonId));
    Add(p, "PLATFORM", AppEventManager::Platform);
    Add(p, "EPISODE_NUMBER", PlayerValues::CurrentEpisodeCode());
    Add(p, "PLAYER_LEVEL_HIGHEST_PLAYABLE", level);
    Add(p, "PLAYER_RANGE_50_HIGHEST_PLAYABLE", AppEventManager::Range50(level));
    Add(p, "SEASON_VIP", YesNo(season.isVipPass));
    Add(p, "IS_THIS_SEASON_PASS", YesNo(season.isSeasonOnGoing));
    // Joins both flags into one text, the running season first: a running season without the VIP
    // pass gives "YES_NO".
    Add(p, "IS_THIS_SEASON_PASS_VIP", YesNo(season.isSeasonOnGoing) + "_" + YesNo(season.isVipPass));
}

// One usage event: its counter first, then the season set, with the counter as the value.
void SendSeasonUsage(const char* name, const char* key, int32_t SeasonPassAnalytics::*counter) {
    // Checked before Begin, so a call without a season leaves the shared map as it was.
    std::optional<SeasonPassAnalytics> season = SeasonPass();
    if (!season)
        return;
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    // The member pointer selects which counter of the season is reported, which lets the five
    // usage events share this function. The same count goes into the map and out as the event's
    // value.
    int32_t count = (*season).*counter;
    Add(*p, key, count);
    AddSeasonSet(*p, *season);
    Send(name, static_cast<float>(count));
}

// Like SeasonPass, answers none when the service, the callback or the league record is missing.
std::optional<LeagueAnalytics> League() {
    AnalyticsService* service = AnalyticsService::Instance();
    if (!service || !service->league)
        return std::nullopt;
    return service->league();
}

// Both the callback's presence and its answer are needed for "Facebook"; a missing service or
// callback reads as "Guest".
std::string LoggedInAs() {
    AnalyticsService* service = AnalyticsService::Instance();
    return service && service->socialLoggedIn && service->socialLoggedIn() ? "Facebook" : "Guest";
}

// Only reads the stored count, 0 when the key is absent; reporting a click does not raise it.
int32_t LeagueIconClicks() {
    return engine::Preferences::Shared().GetInt("League_Icon_Click", 0);
}

// The five values that open most league events.
void AddLeaguePlayer(platform::AnalyticsParams& p) {
    Add(p, "PLAYER_UID", PlayerValues::TvUid());
    Add(p, "DID_PLAYER_EVER_PAY", YesNo(PlayerValues::IsPaymentUser()));
    Add(p, "DID_PLAYER_LOGGED_IN_AS", LoggedInAs());
    Add(p, "PLAYER_COIN_BALANCE_BEFORE_EVENT", PlayerValues::Cash());
    Add(p, "PLAYER_LEVEL_HIGHEST_PLAYABLE", PlayerValues::CurrentGameLevelRaw());
}

// Levels gained since the season began for this player: at level 130 with a start level of 118 the
// result is 12.
int32_t SeasonDiffLevel(const SeasonPassAnalytics& season) {
    return PlayerValues::CurrentGameLevel() - season.seasonStartLevel;
}

// LEVEL_NUMBER, SEASON_NUMBER, PLATFORM, EPISODE_NUMBER: the head of the season-pass buy events.
void AddSeasonHead(platform::AnalyticsParams& p, const SeasonPassAnalytics& season) {
    Add(p, "LEVEL_NUMBER", PlayerValues::CurrentGameLevel());
    Add(p, "SEASON_NUMBER", OrNull(season.seasonId));
    Add(p, "PLATFORM", AppEventManager::Platform);
    Add(p, "EPISODE_NUMBER", PlayerValues::CurrentEpisodeCode());
}

}  // namespace

// The one way from the app events to the recorder. It takes the map as an argument and does not
// clear it, and drops the event when no service can be had.
void AppEventManager::SendEvent(const std::string& eventName, const platform::AnalyticsParams& param,
                                std::optional<float> valueToSum) {
    if (AnalyticsService* service = AnalyticsService::Instance())
        service->recorder().Record({platform::AnalyticsRecorder::AppEventSink, eventName, param, valueToSum});
}

// Answers true for the whole run in which the game is first opened, and false in later runs. The
// first true answer writes the key to the preferences, so the in-memory flag has to carry the
// answer for the rest of that run.
bool AppEventManager::IsFirstPlay() {
    AnalyticsService* service = AnalyticsService::Instance();
    // Must come before the key test: after the first call the key exists, and testing it first
    // would turn the answer to false within the same run.
    if (service && service->isFirstPlay)
        return true;
    engine::Preferences& prefs = engine::Preferences::Shared();
    if (prefs.HasKey(FirstOpenKey))
        return false;
    prefs.SetInt(FirstOpenKey, 1);
    if (service)
        service->isFirstPlay = true;
    return true;
}

// Gives one of four texts, such as "BGM_ON / SFX_OFF".
std::string AppEventManager::GetSoundStateForAppEvent() {
    return std::string(PlayerValues::OptionBGM() ? "BGM_ON" : "BGM_OFF") + " / " +
           (PlayerValues::OptionSFX() ? "SFX_ON" : "SFX_OFF");
}

std::string AppEventManager::LevelFunnelStep(int32_t currentLevel, bool isStart) {
    if (isStart)
        return engine::TextFormat::Format("{0:D2}.Level Started{1}", currentLevel + 99, currentLevel);
    return engine::TextFormat::Format("{0:D2}.Level Cleared{1}", currentLevel + 100, currentLevel);
}

// Rounds a level up to the end of its block of 50 by integer division: 1 and 50 both give 50,
// since 49 / 50 is 0, and 51 gives 100.
int32_t AppEventManager::Range50(int32_t level) {
    return (level - 1) / 50 * 50 + 50;
}

void AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL(const std::string& step) {
    // IsFirstPlay runs first, so the first-open key is written even when the sink is not ready and
    // the step is dropped. Later steps of the run still pass, because the flag on the service
    // remembers the answer.
    if (!IsFirstPlay() || !SinkInitialized())
        return;
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "STEP", step);
    Add(*p, "DEVICE_PLATFORM", Platform);
    Send("INITIAL_LAUNCH_FUNNEL");
}

// Goes through the general funnel, so the first-run and sink conditions hold for level steps too.
void AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL_forLevelPlay(int32_t currentLevel, bool isStart) {
    AppEvent_INITIAL_LAUNCH_FUNNEL(LevelFunnelStep(currentLevel, isStart));
}

// Unlike the launch funnel, this one does not wait for the sink to be initialized.
void AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL_OBJ(const std::string& step) {
    if (!IsFirstPlay())
        return;
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    // Dereferenced without a test because Begin has just returned a map, which it does only when
    // the service exists.
    AnalyticsService& service = *AnalyticsService::Instance();
    // The counter becomes a prefix of at least two digits, so the first step of a run is sent as
    // "00." followed by its text.
    Add(*p, "STEP", engine::TextFormat::Format("{0:D2}.{1}", service.cutscentCounter, step));
    Add(*p, "PLAYER_UID", PlayerValues::TvUid());
    // Rounds to the nearest whole second, halves upward: 12.5 becomes 13.
    Add(*p, "TIME_ELAPSED_SINCE_LAUNCH_IN_SECONDS",
        static_cast<int32_t>(std::lround(engine::Time::realtimeSinceStartup())));
    Add(*p, "DEVICE_PLATFORM", Platform);
    Send("INITIAL_LAUNCH_FUNNEL_OBJ");
    // Raised only after the event is sent, so a call that returned early uses up no number.
    ++service.cutscentCounter;
}

// Has no first-run condition, so the event goes out in later runs as well.
void AppEventManager::AppEvent_PP_POPUP_FUNNEL_M_1(const std::string& step) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "STEP", step);
    Add(*p, "DEVICE_PLATFORM", Platform);
    Add(*p, "DEVICE_LANGUAGE", DeviceLanguage());
    Send("PP_POPUP_FUNNEL_M_1");
}

void AppEventManager::AppEvent_FIRST_SESSION_TIME(int32_t time) {
    if (!IsFirstPlay())
        return;
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "SESSION_TIME_SO_FAR", time);
    // The player's server id, as every other event names the player (the device id would tie
    // the play time to the device, not to the player who played).
    Add(*p, "PLAYER_UID", PlayerValues::TvUid());
    // The time is sent twice, as a parameter and as the event's value.
    Send("FIRST_SESSION_TIME", static_cast<float>(time));
}

void AppEventManager::AppEvent_LEVEL_STARTED(int32_t currentLevel, int32_t gameMode) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "LEVEL_NUMBER", currentLevel);
    Add(*p, "LEVEL_GAME_MODE", GameModeString(gameMode));
    Add(*p, "DEVICE_PLATFORM", Platform);
    // The fail count is read when the event is built, so callers that change it for this level
    // must mind whether they do so before or after reporting.
    Add(*p, "PREVIOUSLY_FAIL_COUNT", PlayerValues::CurrentLevelFailCount());
    Add(*p, "PLAYER_LIFE_REMAINS", LivesPlusOne());
    Send("LEVEL_STARTED");
}

// Carries the keys of the start event plus the coins and the play time. The total and the bonus
// are sent as given; nothing here adds or subtracts them.
void AppEventManager::AppEvent_LEVEL_CLEARED(int32_t currentLevel, int32_t gameMode, int32_t earnCoinTotal,
                                             int32_t earnCoinBonus, int32_t playTime) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "LEVEL_NUMBER", currentLevel);
    Add(*p, "LEVEL_GAME_MODE", GameModeString(gameMode));
    Add(*p, "COIN_EARNED_TOTAL", earnCoinTotal);
    Add(*p, "COIN_BONUS", earnCoinBonus);
    Add(*p, "DEVICE_PLATFORM", Platform);
    Add(*p, "PREVIOUSLY_FAIL_COUNT", PlayerValues::CurrentLevelFailCount());
    Add(*p, "PLAYTIME_IN_SECONDS", playTime);
    Add(*p, "PLAYER_LIFE_REMAINS", LivesPlusOne());
    Send("LEVEL_CLEARED");
}

// Leaves out the coins and the remaining lives that the cleared event carries.
void AppEventManager::AppEvent_LEVEL_FAILED(int32_t currentLevel, int32_t gameMode, int32_t playTime) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "LEVEL_NUMBER", currentLevel);
    Add(*p, "LEVEL_GAME_MODE", GameModeString(gameMode));
    Add(*p, "DEVICE_PLATFORM", Platform);
    Add(*p, "PREVIOUSLY_FAIL_COUNT", PlayerValues::CurrentLevelFailCount());
    Add(*p, "PLAYTIME_IN_SECONDS", playTime);
    Send("LEVEL_FAILED");
}

// The amount travels only as the event's value and is not in the map. The episode comes from
// CareerEpisodeCode, whereas the consumed event uses CurrentEpisodeCode.
void AppEventManager::AppEvent_COIN_EARNED(COIN_EARNED_BY earnedBy, int32_t coinAmount) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "EARNED_BY", EnumName(earnedBy));
    Add(*p, "EPISODE_NUMBER", PlayerValues::CareerEpisodeCode());
    Send("COIN_EARNED", static_cast<float>(coinAmount));
}

void AppEventManager::AppEvent_COIN_CONSUMED(COIN_COUNSUME_CATEGORY category, int32_t coinConsumeAmount) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "EPISODE_NUMBER", PlayerValues::CurrentEpisodeCode());
    Add(*p, "CATEGORY", EnumName(category));
    Send("COIN_CONSUMED", static_cast<float>(coinConsumeAmount));
}

void AppEventManager::AppEvent_JEWEL_EARNED(JEWEL_EARNED_BY earnedBy, int32_t obtainAmount) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "PLAYER_UID", PlayerValues::TvUid());
    Add(*p, "PLATFORM", Platform);
    Add(*p, "EPISODE_NUMBER", PlayerValues::CurrentEpisodeCode());
    Add(*p, "EARNED_BY", EnumName(earnedBy));
    Send("JEWEL_EARNED", static_cast<float>(obtainAmount));
}

// The category is free text from the caller and is sent unchanged, unlike the coin events, whose
// category is an enum member name.
void AppEventManager::AppEvent_JEWEL_CONSUMED(const std::string& category, int32_t jewelSpendAmont) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "PLAYER_UID", PlayerValues::TvUid());
    Add(*p, "PLATFORM", Platform);
    Add(*p, "EPISODE_NUMBER", PlayerValues::CurrentEpisodeCode());
    Add(*p, "CATEGORY", category);
    Send("JEWEL_CONSUMED", static_cast<float>(jewelSpendAmont));
}

void AppEventManager::AppEvent_STAR_EARNED(int32_t starPoint) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "NUMBER_OF_STARS", starPoint);
    Add(*p, "EPISODE_NUMBER", PlayerValues::CurrentEpisodeCode());
    // The star count is both a parameter and the event's value.
    Send("STAR_EARNED", static_cast<float>(starPoint));
}

void AppEventManager::AppEvent_PURCHASE_STEP(const std::string& productID, IAP_PURCHASE_STEP step,
                                             int32_t receiptID, const std::string& restoreError) {
    // Indexed by the number of IAP_PURCHASE_STEP, so the order must match that enum: IAP_FAIL is 3
    // and gives "1 - 2: IAP_FAILED". The two nullptr entries stand for PURCHASE_REQUEST (4) and
    // RESTORE_ERROR (10), which have no text.
    static constexpr const char* stepTexts[] = {"0: BUY_BUTTON CLICK",
                                                "1 - 0: IAP_REQUEST",
                                                "1 - 1: IAP_SUCCESS",
                                                "1 - 2: IAP_FAILED",
                                                nullptr,
                                                "2 - 1: PURCHASE_SUCCESS",
                                                "2 - 2: PURCHASE_FAILED",
                                                "3 - 1: RESTORE_REQUEST",
                                                "3 - 2: RESTORE_SUCCESS",
                                                "3 - 3: RESTORE_FAILED",
                                                nullptr};
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "PLAYER_UID", PlayerValues::TvUid());
    auto index = static_cast<size_t>(step);
    // A step without a text, or one outside the list, leaves out the STEP key; the event is still
    // sent with the rest.
    if (index < std::size(stepTexts) && stepTexts[index])
        Add(*p, "STEP", std::string(stepTexts[index]));
    // -1 means there is no receipt. RECEIPT_ID is therefore the text "N/A" in that case and a
    // number otherwise.
    if (receiptID == -1)
        Add(*p, "RECEIPT_ID", std::string("N/A"));
    else
        Add(*p, "RECEIPT_ID", receiptID);
    Add(*p, "PRODUCT_ID_INTERNAL", productID);
    Add(*p, "RESTORE_ERROR", restoreError.empty() ? std::string("N/A") : restoreError);
    Send("PURCHASE_STEP");
}

void AppEventManager::AppEvent_REWARD_AD_WATCHING_STARTED(Enum_AD_Step step, Enum_AD_Type type) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    // Both enums go out as member names; a value outside its list goes out as digits.
    Add(*p, "STEP", EnumName(step));
    Add(*p, "ACCESSED_BY", EnumName(type));
    Add(*p, "DEVICE_PLATFORM", Platform);
    Send("REWARD_AD_WATCHING_STARTED");
}

void AppEventManager::AppEvent_INTERSTITAL_AD_WATCHING_STARTED(Enum_AD_Type type) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "ACCESSED_BY", EnumName(type));
    Add(*p, "DEVICE_PLATFORM", Platform);
    Send("REWARD_AD_WATCHING_STARTED");
}

void AppEventManager::AppEvent_REWARD_AD_WATCHING_COMPLETED(Enum_AD_Type type) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "ACCESSED_BY", EnumName(type));
    Add(*p, "DEVICE_PLATFORM", Platform);
    // The view count is read at the moment of reporting, so whether it already includes the ad
    // just watched depends on when the caller raises it.
    Add(*p, "DID_PLAYER_EVER_WATCH", YesNo(PlayerValues::AdViewCount() > 0));
    Send("REWARD_AD_WATCHING_COMPLETED");
}

void AppEventManager::AppEvent_REWARD_AD_LOAD_FAILED(Enum_AD_Type type) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "ACCESSED_BY", EnumName(type));
    Add(*p, "DEVICE_PLATFORM", Platform);
    Send("REWARD_AD_LOAD_FAILED");
}

void AppEventManager::AppEvent_REWARD_AD_WAIT_POPUP(const std::string& step, Enum_AD_Type type) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "ACCESSED_BY", EnumName(type));
    Add(*p, "DEVICE_PLATFORM", Platform);
    // The step is the event's name here, not a parameter, so each distinct text makes a separate
    // event.
    Send(step);
}

void AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType buttonType) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "CATEGORY", EnumName(buttonType));
    Send("BUTTON_CLICKED");
}

void AppEventManager::AppEvent_OBJ_INSTALLED(int32_t order, int32_t episodeCode) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "OBJ_ORDER", order);
    Add(*p, "EPISODE_NUMBER", episodeCode);
    Add(*p, "PLATFORM", Platform);
    Send("OBJ_INSTALLED");
}

void AppEventManager::AppEvent_OBJECT_CHANGE(int32_t slotID, bool isPayer, int32_t episodeNo) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "SLOT_ID", slotID);
    Add(*p, "DID_PLAYER_EVER_PAY", YesNo(isPayer));
    // Keeps only the last four decimal digits of the episode number: 20012 is sent as 12.
    Add(*p, "EPISODE_NUMBER", episodeNo % 10000);
    Send("OBJECT_CHANGE");
}

void AppEventManager::AppEvent_SPIN_OPENED(int32_t spinOpenCount, bool CanReward) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "IS_REWARD_COLLECTABLE_NOW", YesNo(CanReward));
    Add(*p, "ACCESSED_BY", std::string("Icon in Lobby"));
    // The number of openings is sent only as the event's value.
    Send("POPUP_SPIN_OPEN", static_cast<float>(spinOpenCount));
}

void AppEventManager::AppEvent_SPIN_COLLECTED(int32_t rewardType, int32_t rewardAmount, int32_t spinCount) {
    // Stays empty for a reward type other than the three below. The event is still sent, with an
    // empty REWARD_TYPE and a REWARD_TYPE_SPECIFIC that holds just the amount.
    std::string type;
    if (rewardType == 1000)
        type = "골드";
    else if (rewardType == 1001)
        type = "쥬얼";
    else if (rewardType == 1002)
        type = "배터리";
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "REWARD_TYPE", type);
    // Name and amount are joined without a space: type 1001 with an amount of 5 gives "쥬얼5".
    Add(*p, "REWARD_TYPE_SPECIFIC", type + std::to_string(rewardAmount));
    Add(*p, "DID_PLAYER_EVER_PAY", YesNo(PlayerValues::IsPaymentUser()));
    Add(*p, "SPINNED_IN_TOTAL_THIS_POPUP", spinCount);
    Add(*p, "EPISODE_NUMBER", PlayerValues::CurrentEpisodeCode());
    Send("SPIN_COLLECTED", static_cast<float>(rewardAmount));
}

void AppEventManager::AppEvent_EpisodeShare(int32_t episodeNumber) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "EPISODE_NUMBER", episodeNumber);
    Add(*p, "DEVICE_PLATFORM", Platform);
    Send("SHARE_CLICKED");
}

void AppEventManager::AppEvent_REVIEW_POPUP(int32_t step) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    // Episode and step are sent as texts in this event, while most other events send the episode
    // as a number.
    Add(*p, "EPISODE_NUMBER", std::to_string(PlayerValues::CareerEpisodeCode()));
    Add(*p, "STEP", std::to_string(step));
    Send("REVIEW_POPUP");
}

void AppEventManager::AppEvent_SESSION_SOUND_CHECK(const std::string& place, int32_t changeCount) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "LEVEL_NUMBER", PlayerValues::CurrentGameLevel());
    Add(*p, "WHERE_DID_YOU_CHANGED", place);
    Add(*p, "SOUND_CHANGED_STATUS", GetSoundStateForAppEvent());
    Add(*p, "DID_SOUND_CHANGED_COUNT", changeCount);
    Send("SESSION_SOUND_CHECK");
}

void AppEventManager::APPEVENT_SESSION_SOUND_SETTING(const std::string& place) {
    AnalyticsService* service = AnalyticsService::Instance();
    // Tested before Begin, so a call stopped by the marker does not disturb the shared map.
    if (!service || service->Already__SOUND_SETTING_SEND_ON_LOBBY)
        return;
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "SOUND_SETTING_STATUS", VexaFramework::AndroidNativeUtils::GetMediaVolume());
    Add(*p, "SOUND_RECORD_SCENCE", place);
    Add(*p, "SOUND_CHANGED_STATUS", GetSoundStateForAppEvent());
    Send("SESSION_SOUND_CHECK");
}

void AppEventManager::AppEvent_SeasonPass_Challenge() {
    std::optional<SeasonPassAnalytics> season = SeasonPass();
    if (!season)
        return;
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    AddSeasonSet(*p, *season);
    Send("SEASON_CHALLENGE");
}

// This and the four reporters after it differ only in event name, counter key and the counter they
// point at; SendSeasonUsage does the rest.
void AppEventManager::AppEvent_SeasonPass_Use_Start_Move() {
    SendSeasonUsage("SEASON_USE_START_MOVE", "SEASON_PLAYER_USE_START_MOVE",
                    &SeasonPassAnalytics::startMoveCount);
}

void AppEventManager::AppEvent_SeasonPass_Use_Start_Item() {
    SendSeasonUsage("SEASON_USE_START_ITEM", "SEASON_PLAYER_USE_START_ITEM",
                    &SeasonPassAnalytics::startItemUseCount);
}

void AppEventManager::AppEvent_SeasonPass_Use_IN_Item() {
    SendSeasonUsage("SEASON_USE_IN_ITEM", "SEASON_PLAYER_USE_IN_ITEM",
                    &SeasonPassAnalytics::ingameItemUseCount);
}

void AppEventManager::AppEvent_SeasonPass_Use_IN_5Move() {
    SendSeasonUsage("SEASON_USE_IN_MOVE", "SEASON_PLAYER_USE_IN_MOVE",
                    &SeasonPassAnalytics::ingameMove5Count);
}

void AppEventManager::AppEvent_SeasonPass_Use_End_Move() {
    SendSeasonUsage("SEASON_USE_END_MOVE", "SEASON_PLAYER_USE_End_MOVE",
                    &SeasonPassAnalytics::ingameMove3Count);
}

void AppEventManager::AppEvent_PURCHASES(int32_t purchasedJewelCount, const std::string& productID) {
    AnalyticsService* service = AnalyticsService::Instance();
    // Falls back to 0.0 when the store has not installed its callback; the purchase is then still
    // reported, with a price of 0.
    double price = service && service->productPrice ? service->productPrice(productID) : 0.0;
    // Price and season are fetched before Begin, so the callbacks run while no event is being
    // built.
    std::optional<SeasonPassAnalytics> season = SeasonPass();
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "PLAYER_TOTAL_PURCHASE_COUNT", PlayerValues::PayCount());
    Add(*p, "PLAYER_LEVEL_HIGHEST_PLAYABLE", PlayerValues::CurrentGameLevel());
    Add(*p, "HOW_MANY_JEWELS", purchasedJewelCount);
    Add(*p, "PRODUCT_NAME", productID);
    Add(*p, "PRICE_IN_DOLLAR", price);
    Add(*p, "PLAYER_UID", PlayerValues::TvUid());
    Add(*p, "DEVICE_PLATFORM", Platform);
    // The season is optional in this event: without one, these six keys are absent and the
    // purchase is still sent.
    if (season) {
        Add(*p, "SEASON_PLAYER_STEP", OrNull(season->step));
        Add(*p, "SEASON_PLAYER_DIFF_LEVEL", SeasonDiffLevel(*season));
        Add(*p, "SEASON_VIP", YesNo(season->isVipPass));
        Add(*p, "IS_THIS_SEASON_PASS", YesNo(season->isSeasonOnGoing));
        Add(*p, "IS_THIS_SEASON_PASS_VIP", YesNo(season->isSeasonOnGoing) + "_" + YesNo(season->isVipPass));
        Add(*p, "SEASON_NUMBER", OrNull(season->seasonId));
    }
    // The price is the event's value; the map keeps it as a double, while the value is narrowed to
    // float.
    Send("PURCHASES", static_cast<float>(price));
}

void AppEventManager::AppEvent_JEWEL_PURCHASED_M(const std::string& productID, const std::string& productType,
                                                 int32_t jewelCount, const std::string& clickMore) {
    AnalyticsService* service = AnalyticsService::Instance();
    std::optional<int32_t> partyStep =
        service && service->partyTimeLoginStep ? service->partyTimeLoginStep() : std::nullopt;
    // A missing step is only logged. The event still goes out, with -1 as IS_PARTY_TIME below.
    if (!partyStep)
        VexaFramework::SharedLog::Error("파티타임 널이다");
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "PLAYER_UID", PlayerValues::TvUid());
    Add(*p, "PLATFORM", Platform);
    Add(*p, "EPISODE_NUMBER", PlayerValues::CareerEpisodeCode());
    Add(*p, "LEVEL_NUMBER", PlayerValues::CurrentGameLevel());
    Add(*p, "PLAYER_TOTAL_PURCHASE_COUNT", PlayerValues::PayCount());
    Add(*p, "HOW_MANY_JEWELS", jewelCount);
    Add(*p, "PRODUCT_TYPE", productType);
    Add(*p, "PRODUCT_TYPE_SPECIFIC", productID);
    Add(*p, "DID_CLICK_MORE_PRODUCT", clickMore);
    Add(*p, "IS_PARTY_TIME", partyStep.value_or(-1));
    Send("JEWEL_PURCHASED_M");
}

// Takes its league values from the caller and does not ask for the league record, so it also works
// when League would answer none.
void AppEventManager::AppEvent_League_Attend(int32_t leagueType, int32_t memberCount, int32_t point,
                                             int32_t rank) {
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    AddLeaguePlayer(*p);
    Add(*p, "PLAYER_WHICH_LEAGUE", leagueType);
    Add(*p, "PLAYER_LEAGUE_RANK", rank);
    Add(*p, "PLAYER_TOTAL_MEDAL_POINT", point);
    Add(*p, "ROOM_NUMBER_OF_PLAYER", memberCount);
    Send("LEAGUE_ATTEND_2", static_cast<float>(point));
}

// Lists the items used, skipping counts of 0 or less, with no separator between them: 2, 0, 0 and
// 1 give "Hammer+2Bomb+1". No items gives an empty text.
std::string AppEventManager::InGameItemText(const LeagueAnalytics& league) {
    std::string text;
    const std::pair<const char*, int32_t> items[] = {{"Hammer+", league.inGameItem1Count},
                                                     {"Drill+", league.inGameItem2Count},
                                                     {"Vacuum+", league.inGameItem3Count},
                                                     {"Bomb+", league.inGameItem4Count}};
    for (const auto& [name, count] : items)
        if (count > 0)
            text += name + std::to_string(count);
    return text;
}

void AppEventManager::AppEvent_League_Get_Medal(int32_t medalPoint, bool isMedalBuff) {
    // A standard exception raised while gathering or sending is logged and goes no further, so
    // reporting a medal does not interrupt the caller. Other kinds of exception still pass
    // through.
    try {
        std::optional<LeagueAnalytics> league = League();
        if (!league)
            return;
        platform::AnalyticsParams* p = Begin();
        if (!p)
            return;
        std::string items = InGameItemText(*league);
        // Hands over the raw text, which may be empty; the "NONE" used further down is only for
        // the event. The callback runs after Begin, so it must not send an app event of its own,
        // or that event's keys would mix into this one.
        if (league->storeInGameItemStr)
            league->storeInGameItemStr(items);
        AddLeaguePlayer(*p);
        Add(*p, "MEDAL_POINT_AMOUNT", medalPoint);
        Add(*p, "PLAYER_WHICH_LEAGUE", league->myLeagueType);
        Add(*p, "IS_MEDAL_BUFF_ON", YesNo(isMedalBuff));
        Add(*p, "IS_PARTYTIME_ON", league->partyTimeStep);
        // Sends the total without this gain, on the understanding that myLeaguePoint already
        // includes it: 120 points with 20 just earned gives 100.
        Add(*p, "PLAYER_TOTAL_MEDAL_POINT", league->myLeaguePoint - medalPoint);
        Add(*p, "IS_CONTINUED", league->continueCount);
        Add(*p, "IS_START_ITEM_USED",
            league->levelStartItemStr.empty() ? std::string("NONE") : league->levelStartItemStr);
        Add(*p, "IS_INGAME_ITEM_USED", items.empty() ? std::string("NONE") : items);
        Send("MEDAL_POINT_EARNED_2", static_cast<float>(medalPoint));
    } catch (const std::exception& e) {
        VexaFramework::SharedLog::Error(std::string("AppEvent_League_Get_Medal Error") + e.what());
    }
}

void AppEventManager::AppEvent_League_Icon_Click() {
    std::optional<LeagueAnalytics> league = League();
    if (!league)
        return;
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    // Read once so that the parameter and the event's value carry the same count.
    int32_t clicks = LeagueIconClicks();
    Add(*p, "PLAYER_UID", PlayerValues::TvUid());
    Add(*p, "DEVICE_PLATFORM", Platform);
    Add(*p, "DID_PLAYER_LOGGED_IN_AS", LoggedInAs());
    Add(*p, "PLAYER_LEVEL_HIGHEST_PLAYABLE", PlayerValues::CurrentGameLevelRaw());
    Add(*p, "PLAYER_WHICH_LEAGUE", league->myLeagueType);
    Add(*p, "PLAYER_TOTAL_MEDAL_POINT", league->myLeaguePoint);
    Add(*p, "PLAYER_LEAGUE_RANK", league->myLank);
    Add(*p, "LEAGUE_ICON_CLICK_COUNT", clicks);
    Send("LEAGUE_ICON_CLICKED_2", static_cast<float>(clicks));
}

// A result of 1 means promotion and -1 demotion; any other number counts as staying in the same
// league.
void AppEventManager::AppEvent_League_Reward(int32_t result, int32_t rank, const std::string& rewardStr) {
    std::optional<LeagueAnalytics> league = League();
    if (!league)
        return;
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    AddLeaguePlayer(*p);
    Add(*p, "PLAYER_FINISHED_LEAGUE", league->myLeagueType);
    // The three counts go into the map before the callback below advances one of them, so the
    // event shows them without the present result.
    Add(*p, "PLAYER_LEAGUE_UP_COUNT", league->upCount);
    Add(*p, "PLAYER_LEAGUE_DOWN_COUNT", league->downCount);
    Add(*p, "PLAYER_LEAGUE_STAY_COUNT", league->stayCount);
    // Passes on just 1, -1 or 0, whatever number came in. The map is already half filled here, so
    // a callback that started another app event would wipe the values added so far.
    if (league->advanceResultCounter)
        league->advanceResultCounter(result == 1 ? 1 : result == -1 ? -1 : 0);
    // The next league is worked out from the present one: type 3 gives 4 after a promotion, 2
    // after a demotion and 3 otherwise. Nothing here limits the result at the top or bottom
    // league.
    Add(*p, "PLAYER_NEXT_LEAGUE", league->myLeagueType + (result == 1 ? 1 : result == -1 ? -1 : 0));
    Add(*p, "IS_LEAGUE_CHANGED", std::string(result == 1 ? "UP" : result == -1 ? "DOWN" : "STAY"));
    // Levels gained since the league started, using the raw level just as AddLeaguePlayer does.
    Add(*p, "LEAGUE_LEVEL_PROGERSSION", PlayerValues::CurrentGameLevelRaw() - league->leagueStartLevel);
    Add(*p, "PLAYER_TOTAL_MEDAL_POINT", league->myLeaguePoint);
    Add(*p, "PLAYER_LEAGUE_RANK", rank);
    Add(*p, "REWARD_SPECIFIC", rewardStr);
    Add(*p, "LEAGUE_ICON_CLICK_COUNT", LeagueIconClicks());
    Send("LEAGUE_RESULT_2", static_cast<float>(league->myLeaguePoint));
}

void AppEventManager::AppEvent_SeasonPass_Buy_vip_Step() {
    std::optional<SeasonPassAnalytics> season = SeasonPass();
    if (!season)
        return;
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "SEASON_PLAYER_STEP", OrNull(season->step));
    AddSeasonHead(*p, *season);
    // An unknown step stays an empty value in the map, but the event's value must be a number, so
    // it becomes 0 there.
    Send("SEASON_VIP_BUY_STEP", static_cast<float>(season->step.value_or(0)));
}

void AppEventManager::AppEvent_SeasonPass_Buy_vip_Point() {
    std::optional<SeasonPassAnalytics> season = SeasonPass();
    if (!season)
        return;
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    Add(*p, "SEASON_PLAYER_POINT", season->mySeasonPoint);
    AddSeasonHead(*p, *season);
    // The season points serve both as a parameter and as the event's value.
    Send("SEASON_VIP_BUY_POINT", static_cast<float>(season->mySeasonPoint));
}

void AppEventManager::AppEvent_SeasonPass_Buy_vip_DIFF_Level() {
    std::optional<SeasonPassAnalytics> season = SeasonPass();
    if (!season)
        return;
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    // Kept in a variable because it is both the first parameter and the event's value.
    int32_t diff = SeasonDiffLevel(*season);
    int32_t level = PlayerValues::CurrentGameLevel();
    Add(*p, "SEASON_PLAYER_DIFF_LEVEL", diff);
    AddSeasonHead(*p, *season);
    Add(*p, "PLAYER_LEVEL_HIGHEST_PLAYABLE", level);
    Add(*p, "PLAYER_RANGE_50_HIGHEST_PLAYABLE", Range50(level));
    Send("SEASON_VIP_BUY_DIFF_LEVEL", static_cast<float>(diff));
}

void AppEventManager::AppEvent_SeasonPass_Buy_Level() {
    std::optional<SeasonPassAnalytics> season = SeasonPass();
    if (!season)
        return;
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    int32_t level = PlayerValues::CurrentGameLevel();
    // The head already sends the level as LEVEL_NUMBER; the same level follows as the highest
    // playable one and as the event's value.
    AddSeasonHead(*p, *season);
    Add(*p, "PLAYER_LEVEL_HIGHEST_PLAYABLE", level);
    Send("SEASON_VIP_BUY_LEVEL", static_cast<float>(level));
}

void AppEventManager::AppEvent_SeasonPass_Step_Level() {
    std::optional<SeasonPassAnalytics> season = SeasonPass();
    if (!season)
        return;
    platform::AnalyticsParams* p = Begin();
    if (!p)
        return;
    int32_t diff = SeasonDiffLevel(*season);
    AddSeasonHead(*p, *season);
    Add(*p, "PLAYER_LEVEL_HIGHEST_PLAYABLE", PlayerValues::CurrentGameLevel());
    Add(*p, "SEASON_PLAYER_STEP", OrNull(season->step));
    Add(*p, "SEASON_VIP", YesNo(season->isVipPass));
    Add(*p, "SEASON_PLAYER_DIFF_LEVEL", diff);
    // The event's value is the number of levels gained in the season, not the step, which is only
    // a parameter and may be empty.
    Send("SEASON_STEP_LEVEL", static_cast<float>(diff));
}
