#pragma once
// The reporter of named analytics events. Each operation reads what it needs from the data
// containers at the moment of the call, fills the one parameter map in the order of its event,
// and hands the event to the app-event sink; nothing waits and nothing is read back. An
// enumeration goes out as its member name.
//
// The league, season-pass and store values come from those services, which sit beside this one:
// they install them on AnalyticsService (league, seasonPass, productPrice, partyTimeLoginStep,
// socialLoggedIn). Until they do, the guarded events send nothing and the others read neutral
// values (price 0, "Guest", party time -1).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/AnalyticsRecorder.h"
#include "services/AdEnums.h"
#include "services/AppEventEnums.h"
#include "services/LeagueAnalytics.h"

class AppEventManager {
public:
    static void SendEvent(const std::string& eventName, const platform::AnalyticsParams& param,
                          std::optional<float> valueToSum = std::nullopt);
    // True on the first run of the game on this device; the first query marks the device
    // ("FirstOpen"), and later queries of the same process keep answering true.
    static bool IsFirstPlay();
    // "BGM_ON / SFX_OFF" and the like, from the local options.
    static std::string GetSoundStateForAppEvent();

    // "{0:D2}.Level Started{1}" / "{0:D2}.Level Cleared{1}": level 1 gives 100.Level Started1 and
    // 101.Level Cleared1.
    static std::string LevelFunnelStep(int32_t currentLevel, bool isStart);
    // Rounded up to a multiple of 50: 1..50 give 50, 51..100 give 100.
    static int32_t Range50(int32_t level);

    static void AppEvent_INITIAL_LAUNCH_FUNNEL(const std::string& step);
    static void AppEvent_INITIAL_LAUNCH_FUNNEL_forLevelPlay(int32_t currentLevel, bool isStart);
    static void AppEvent_INITIAL_LAUNCH_FUNNEL_OBJ(const std::string& step);
    static void AppEvent_PP_POPUP_FUNNEL_M_1(const std::string& step);
    static void AppEvent_FIRST_SESSION_TIME(int32_t time);

    static void AppEvent_LEVEL_STARTED(int32_t currentLevel, int32_t gameMode);
    static void AppEvent_LEVEL_CLEARED(int32_t currentLevel, int32_t gameMode, int32_t earnCoinTotal,
                                       int32_t earnCoinBonus, int32_t playTime);
    static void AppEvent_LEVEL_FAILED(int32_t currentLevel, int32_t gameMode, int32_t playTime);

    static void AppEvent_COIN_EARNED(COIN_EARNED_BY earnedBy, int32_t coinAmount);
    static void AppEvent_COIN_CONSUMED(COIN_COUNSUME_CATEGORY category, int32_t coinConsumeAmount);
    static void AppEvent_JEWEL_EARNED(JEWEL_EARNED_BY earnedBy, int32_t obtainAmount);
    static void AppEvent_JEWEL_CONSUMED(const std::string& category, int32_t jewelSpendAmont);
    static void AppEvent_STAR_EARNED(int32_t starPoint);

    static void AppEvent_PURCHASE_STEP(const std::string& productID, IAP_PURCHASE_STEP step,
                                       int32_t receiptID, const std::string& restoreError);

    static void AppEvent_REWARD_AD_WATCHING_STARTED(Enum_AD_Step step, Enum_AD_Type type);
    static void AppEvent_INTERSTITAL_AD_WATCHING_STARTED(Enum_AD_Type type);
    static void AppEvent_REWARD_AD_WATCHING_COMPLETED(Enum_AD_Type type);
    static void AppEvent_REWARD_AD_LOAD_FAILED(Enum_AD_Type type);
    static void AppEvent_REWARD_AD_WAIT_POPUP(const std::string& step, Enum_AD_Type type);

    static void AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType buttonType);
    static void AppEvent_OBJ_INSTALLED(int32_t order, int32_t episodeCode);
    static void AppEvent_OBJECT_CHANGE(int32_t slotID, bool isPayer, int32_t episodeNo);
    static void AppEvent_SPIN_OPENED(int32_t spinOpenCount, bool CanReward);
    static void AppEvent_SPIN_COLLECTED(int32_t rewardType, int32_t rewardAmount, int32_t spinCount);
    static void AppEvent_EpisodeShare(int32_t episodeNumber);
    static void AppEvent_REVIEW_POPUP(int32_t step);
    static void AppEvent_SESSION_SOUND_CHECK(const std::string& place, int32_t changeCount);
    static void APPEVENT_SESSION_SOUND_SETTING(const std::string& place);

    static void AppEvent_PURCHASES(int32_t purchasedJewelCount, const std::string& productID);
    static void AppEvent_JEWEL_PURCHASED_M(const std::string& productID, const std::string& productType,
                                           int32_t jewelCount, const std::string& clickMore);

    static void AppEvent_League_Attend(int32_t leagueType, int32_t memberCount, int32_t point, int32_t rank);
    static void AppEvent_League_Get_Medal(int32_t medalPoint, bool isMedalBuff);
    static void AppEvent_League_Icon_Click();
    static void AppEvent_League_Reward(int32_t result, int32_t rank, const std::string& rewardStr);
    // "Hammer+2Bomb+1": each in-level item used, in the counters' order, with its count.
    static std::string InGameItemText(const LeagueAnalytics& league);

    static void AppEvent_SeasonPass_Buy_vip_Step();
    static void AppEvent_SeasonPass_Buy_vip_Point();
    static void AppEvent_SeasonPass_Buy_vip_DIFF_Level();
    static void AppEvent_SeasonPass_Buy_Level();
    static void AppEvent_SeasonPass_Step_Level();

    // A cleared level from level 30 on (the caller sends these six in this order, resets the
    // season's usage counters, then LEVEL_CLEARED).
    static void AppEvent_SeasonPass_Challenge();
    static void AppEvent_SeasonPass_Use_Start_Move();
    static void AppEvent_SeasonPass_Use_Start_Item();
    static void AppEvent_SeasonPass_Use_IN_Item();
    static void AppEvent_SeasonPass_Use_IN_5Move();
    static void AppEvent_SeasonPass_Use_End_Move();

    static constexpr const char* Platform = "android";
    static constexpr const char* FirstOpenKey = "FirstOpen";
};
