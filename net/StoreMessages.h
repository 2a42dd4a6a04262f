#pragma once
// The store purchase, ad and offer-wall messages.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/NetEvent.h"
#include "net/NetJson.h"

namespace VexaFramework::Network {

struct Net_Purchase_HardCurrency : NetEventOf<Net_Purchase_HardCurrency> {
    NET_EVENT_TRAITS(Net_Purchase_HardCurrency, true, purchase_jewel, "/shop/buy/cash")
    std::string productID;
    std::string purchase_type;
    std::string purchase_data;
    std::string data_signature;
};
NESTWELL_JSON_DERIVED(Net_Purchase_HardCurrency, NetEvent, productID, purchase_type, purchase_data,
                      data_signature)

struct Net_ADView : NetEventOf<Net_ADView> {
    NET_EVENT_TRAITS(Net_ADView, false, ad_reward, "/ad/view")
    int32_t aid = 0;
};
NESTWELL_JSON_DERIVED(Net_ADView, NetEvent, aid)

// A view reward carries the ad network's signed record of the view (`view_data`) and its
// signature: the server pays only for a signed view it has not seen.
struct Net_BatteryFromAD : NetEventOf<Net_BatteryFromAD> {
    NET_EVENT_TRAITS(Net_BatteryFromAD, false, battery_from_ad, "/ad/view")
    int32_t aid = 0;
    std::string view_data;
    std::string view_signature;
};
NESTWELL_JSON_DERIVED(Net_BatteryFromAD, NetEvent, aid, view_data, view_signature)

struct Net_ADReward_NEW : NetEventOf<Net_ADReward_NEW> {
    NET_EVENT_TRAITS(Net_ADReward_NEW, true, ad_reward, "/ad/get_reward_new")
    int32_t aid = 0;
    std::string view_data;
    std::string view_signature;
};
NESTWELL_JSON_DERIVED(Net_ADReward_NEW, NetEvent, aid, view_data, view_signature)

// One payout the offer wall's provider signed: `data` is its record, `signature` the HMAC.
struct OfferwallCallback {
    std::string data;
    std::string signature;
};
NET_JSON(OfferwallCallback, data, signature)

// `currency` is the provider's balance; `callbacks` the signed payouts that make it up, which
// are what the server pays.
struct Net_OfferwallReward : NetEventOf<Net_OfferwallReward> {
    NET_EVENT_TRAITS(Net_OfferwallReward, false, offerwall_reward, "/ad/get_reward_tabjoy")
    int32_t currency = 0;
    std::vector<OfferwallCallback> callbacks;
};
NESTWELL_JSON_DERIVED(Net_OfferwallReward, NetEvent, currency, callbacks)

// One reward the server granted for a purchase (reward item id and count).
struct PurchaseGrantInfo {
    int32_t reward_id = 0;
    int32_t reward_cnt = 0;
};
NET_JSON(PurchaseGrantInfo, reward_id, reward_cnt)

// An item count after the grant.
struct PurchaseItemCount {
    int32_t iid = 0;
    int32_t item_cnt = 0;
};
NET_JSON(PurchaseItemCount, iid, item_cnt)

// The server's answer to a purchase confirmation. `isSuccess`: the server accepted the purchase;
// with it come the server's record of what it granted and the balances afterwards, which the
// device adopts. A purchase confirmed a second time answers as the first did.
struct Net_Purchase_HardCurrencyResult : Net_ResultBase {
    struct Data {
        bool isSuccess = false;
        std::string orderId;
        std::string productID;
        std::string purchase_type;
        std::vector<PurchaseGrantInfo> granted;
        std::optional<int32_t> remain_coin;
        std::optional<int32_t> remain_cash;
        std::optional<int32_t> remain_battery;
        std::vector<PurchaseItemCount> remain_items;
        std::optional<int32_t> pay_count;
        bool isVIP = false;
        // Why a purchase was refused ("bad_signature", "other_player", ...); empty when accepted.
        std::string refusal;
    };
    std::optional<Data> data;
};
NET_JSON(Net_Purchase_HardCurrencyResult::Data, isSuccess, orderId, productID, purchase_type, granted,
         remain_coin, remain_cash, remain_battery, remain_items, pay_count, isVIP, refusal)
NET_JSON_DERIVED(Net_Purchase_HardCurrencyResult, Net_ResultBase, data)

struct Net_BatteryFromAD_Result : Net_ResultBase {};
NET_JSON_AS_BASE(Net_BatteryFromAD_Result, Net_ResultBase)

struct Net_ADReward_NewResult : Net_ResultBase {
    struct Data {
        int32_t reward_count = 0;
    };
    std::optional<Data> data;
};
NET_JSON(Net_ADReward_NewResult::Data, reward_count)
NET_JSON_DERIVED(Net_ADReward_NewResult, Net_ResultBase, data)

// `data`: the jewels paid now, the transactions the provider may spend (paid now or before).
struct Net_OfferwallReward_Result : Net_ResultBase {
    struct Data {
        int32_t paid = 0;
        std::vector<std::string> settled;
    };
    std::optional<int32_t> remain_cash;
    std::optional<Data> data;
};
NET_JSON(Net_OfferwallReward_Result::Data, paid, settled)
NET_JSON_DERIVED(Net_OfferwallReward_Result, Net_ResultBase, remain_cash, data)

}  // namespace VexaFramework::Network
