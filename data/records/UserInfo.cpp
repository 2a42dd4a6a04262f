/*
 * Changes the player's balances and owned items and reads them back. Gains go through one clamped
 * addition. Spends check the balance first, and coins and jewels then count into the bound
 * statistics before the amount is taken off. Both raise the signal last, so a listener reads the
 * new balance. Item changes find their entry by a linear search on the id; the count setters
 * create a missing entry, where UpdateReward refuses.
 */
#include "data/records/UserInfo.h"

#include <charconv>
#include <limits>

#include "data/records/UserStatisticInfo.h"
#include "framework/services/TLog.h"

namespace {

const VexaFramework::TLog& UserLog() {
    static const VexaFramework::TLog log("UserInfo", true);
    return log;
}

// The sum is made in 64 bits because overflow of a signed 32-bit addition is undefined. For
// example, 2147483000 + 1000 gives 2147484000, which is cut to 2147483647.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

}  // namespace

int32_t UserBasicInfo::EarnCoin(int32_t amount) {
    UserLog().Log("EarnCoin : {0}", amount);
    coin = SaturatingAdd(coin, amount);
    // Set before the signal, so a listener can already take it. A second gain overwrites the
    // first; the two are not added up.
    LastEarnCoin = amount;
    UpdateUserGoodsInfo.Emit();
    return coin;
}

int32_t UserBasicInfo::EarnCash(int32_t amount) {
    UserLog().Log("EarnCash : {0}", amount);
    cash = SaturatingAdd(cash, amount);
    UpdateUserGoodsInfo.Emit();
    return cash;
}

int32_t UserBasicInfo::EarnBattery(int32_t amount) {
    battery = SaturatingAdd(battery, amount);
    UpdateUserGoodsInfo.Emit();
    return battery;
}

int32_t UserBasicInfo::SpendCoin(int32_t amount) {
    if (amount < 0 || coin < amount) {
        UserLog().LogError("coin is not emough");
        return coin;
    }
    // Counted only after the check, so a refused spend leaves the statistics alone. The pointer is
    // null until a player record binds it.
    if (statistic != nullptr)
        statistic->total_used_gold_in_local = SaturatingAdd(statistic->total_used_gold_in_local, amount);
    coin -= amount;
    UpdateUserGoodsInfo.Emit();
    return coin;
}

int32_t UserBasicInfo::SpendCash(int32_t amount) {
    if (amount < 0 || cash < amount) {
        UserLog().LogError("cash is not emough");
        return cash;
    }
    if (statistic != nullptr)
        statistic->total_used_jewel_in_local = SaturatingAdd(statistic->total_used_jewel_in_local, amount);
    cash -= amount;
    UpdateUserGoodsInfo.Emit();
    return cash;
}

int32_t UserBasicInfo::SpendBattery(int32_t amount) {
    // Batteries pay for the lucky spin; a spin the player cannot pay must not leave a debt.
    if (amount < 0 || battery < amount) {
        UserLog().LogError("battery is not emough");
        return battery;
    }
    battery -= amount;
    UpdateUserGoodsInfo.Emit();
    return battery;
}

int32_t UserBasicInfo::GetLastEarnCoinForEffect() {
    const int32_t last = LastEarnCoin;
    LastEarnCoin = 0;
    return last;
}

float UserBasicInfo::GetAvgPayPrice() const {
    float value = 0.0f;
    const char* first = avgPayPrice.data();
    const char* last = first + avgPayPrice.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be the number: "4.99" gives 4.99, while "4.99 USD" stops at the space
    // and gives 0, as does an empty text.
    if (ec != std::errc() || end != last) {
        UserLog().LogError("avgPayPrice is not a number: \"" + avgPayPrice + "\"");
        return 0.0f;
    }
    return value;
}

MyItemInfo* UserInfo::GetMyItemInfo(int32_t iid) {
    for (auto& item : myItemList)
        if (item.iid == iid)
            return &item;
    return nullptr;
}

const MyItemInfo* UserInfo::GetMyItemInfo(int32_t iid) const {
    for (const auto& item : myItemList)
        if (item.iid == iid)
            return &item;
    return nullptr;
}

// The reference points into myItemList and holds only until the list next grows, so callers use it
// at once.
MyItemInfo& UserInfo::ItemEntry(int32_t iid) {
    if (MyItemInfo* item = GetMyItemInfo(iid))
        return *item;
    myItemList.emplace_back(iid, 0);
    return myItemList.back();
}

bool UserInfo::UpdateReward(int32_t iid, int32_t addCount) {
    MyItemInfo* item = GetMyItemInfo(iid);
    if (item == nullptr) {
        UserLog().LogError("UpdateReward failed : {0}, {1}", iid, addCount);
        return false;
    }
    item->UpdateCount(addCount);
    return true;
}

void UserInfo::UpdateItemCount(int32_t iid, int32_t count) {
    ItemEntry(iid).UpdateCount(count);
}

void UserInfo::SetItemCount(int32_t iid, int32_t totalCount) {
    ItemEntry(iid).SetItemCount(totalCount);
}

void UserInfo::SetStartItemCount(const std::vector<int32_t>& counts) {
    // The position decides the id: {1, 0, 2} sets id 6 to 1, id 7 to 0 and id 8 to 2. A shorter
    // list leaves the later ids as they were.
    for (size_t i = 0; i < counts.size(); ++i) SetItemCount(6 + static_cast<int32_t>(i), counts[i]);
}

void UserInfo::SetIngameItemCount(const std::vector<int32_t>& counts) {
    // Ids start at 2, so four counts end at id 5, just below the first start booster.
    for (size_t i = 0; i < counts.size(); ++i) SetItemCount(2 + static_cast<int32_t>(i), counts[i]);
}

int32_t UserInfo::GetUnlimitedLifeFromServer() const {
    return myLifeList.empty() ? 0 : myLifeList.front().expire_remain_time;
}
