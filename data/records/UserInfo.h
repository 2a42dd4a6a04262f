#pragma once
// The player's account data (`myInfo` of the player record): server user id, level, the three
// currencies, owned items, purchase counts and names. `UserBasicInfo` holds the currencies and
// their rules; `UserInfo` adds the rest.
//
// Spending never takes a balance below zero: a spend of more than is owned changes nothing and
// logs the shortage, for coins, jewels and batteries alike. Every gain and spend raises
// `UpdateUserGoodsInfo` on the record, so the top bars refresh.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/records/MyItemInfo.h"
#include "engine/io/Json.h"
#include "framework/events/Signal.h"

class UserStatisticInfo;

class UserBasicInfo {
public:
    // The player's coins, jewels or batteries changed (the top bars refresh). Not stored.
    VexaFramework::Signal<> UpdateUserGoodsInfo{"UpdateUserGoodsInfo"};

    std::string tv_uid;
    int32_t current_game_level = 0;
    int32_t coin = 0;
    int32_t cash = 0;
    int32_t battery = 0;
    std::string avgPayPrice = "0.00";
    int32_t spoRemainTime = 0;
    int32_t LastEarnCoin = 0;  // not stored

    // Where the spends count what this device spent (`total_used_*_in_local`); the player record
    // points it at its own statistics. Not stored.
    UserStatisticInfo* statistic = nullptr;

    int32_t GetCoin() const { return coin; }
    void SetCoin(int32_t value) { coin = value; }
    int32_t GetCash() const { return cash; }
    void SetCash(int32_t value) { cash = value; }
    int32_t GetBattery() const { return battery; }
    void SetBattery(int32_t value) { battery = value; }
    int32_t GetCurrentGameLevel() const { return current_game_level; }
    int32_t GetSpecialOfferRemainTime() const { return spoRemainTime; }

    bool IsEnoughToSpendCoin(int32_t price) const { return coin >= price; }
    bool IsEnoughToSpendCash(int32_t price) const { return cash >= price; }
    bool IsEnoughToSpendBattery(int32_t price) const { return battery >= price; }

    int32_t EarnCoin(int32_t amount);
    int32_t EarnCash(int32_t amount);
    int32_t EarnBattery(int32_t amount);
    // Each answers the balance after the call: unchanged when it holds less than `amount`.
    int32_t SpendCoin(int32_t amount);
    int32_t SpendCash(int32_t amount);
    int32_t SpendBattery(int32_t amount);

    // The last coin gain, once: a second call answers 0.
    int32_t GetLastEarnCoinForEffect();
    // avgPayPrice as a number; a text that is no number logs the error and gives 0.
    float GetAvgPayPrice() const;
};
NESTWELL_JSON(UserBasicInfo, tv_uid, current_game_level, coin, cash, battery, avgPayPrice, spoRemainTime)

class UserInfo : public UserBasicInfo {
public:
    std::vector<MyItemInfo> myItemList;
    int32_t pay_count = 0;
    int32_t d28PayCount = 0;
    int32_t reg_since_ago = 0;
    std::vector<MyLifeInfo> myLifeList;
    std::string user_name;
    int32_t user_pic = 0;
    int32_t fb_name = 0;
    int32_t ad_view_count = 0;
    std::string fb_user_name;  // not stored
    std::string lastSavedTimeString;
    float lastRemainSecond = 0.0f;

    bool IsPaymentUser() const { return pay_count > 0; }
    void AddPayCount() { ++pay_count; }
    int32_t GetPayCount() const { return pay_count; }
    int32_t GetRegisterSinceAgo() const { return reg_since_ago; }
    const std::string& GetMyName() const { return user_name; }
    void SetUserName(std::string name) { user_name = std::move(name); }
    int32_t GetMyPic() const { return user_pic; }
    void SetUserPic(int32_t pic) { user_pic = pic; }
    const std::string& GetUserFBName() const { return fb_user_name; }
    void SetFBUserName(std::string name) { fb_user_name = std::move(name); }

    // The first entry with that id, or null.
    MyItemInfo* GetMyItemInfo(int32_t iid);
    const MyItemInfo* GetMyItemInfo(int32_t iid) const;
    // Adds `addCount` to an owned item; an item the player does not own logs
    // "UpdateReward failed : {0}, {1}" and answers false, granting nothing.
    bool UpdateReward(int32_t iid, int32_t addCount);
    // Adds to, or sets, the count of an item; an id without an entry gets one (a server reply or a
    // grant may name an item the cached record never had).
    void UpdateItemCount(int32_t iid, int32_t count);
    void SetItemCount(int32_t iid, int32_t totalCount);
    // The level-start reply's start boosters (ids 6, 7, 8 in order) and the level-end reply's
    // in-level items (ids 2 to 5 in order).
    void SetStartItemCount(const std::vector<int32_t>& counts);
    void SetIngameItemCount(const std::vector<int32_t>& counts);
    // Seconds of unlimited life: the first life entry's expire_remain_time, 0 without one.
    int32_t GetUnlimitedLifeFromServer() const;

private:
    MyItemInfo& ItemEntry(int32_t iid);
};
NESTWELL_JSON_DERIVED(UserInfo, UserBasicInfo, myItemList, pay_count, d28PayCount, reg_since_ago, myLifeList,
                      user_name, user_pic, fb_name, ad_view_count, lastSavedTimeString, lastRemainSecond)
