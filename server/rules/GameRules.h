#pragma once
// The rules the server owns, one operation per message path. Each takes the request's own
// members and the player's state, changes the state only through what the rule allows (prices
// and rewards looked up here, never taken from the request), and answers the reply without its
// `messageIdx`: {result, error, data, ...}. A refusal answers `result` false with the player's
// current balances and changes nothing.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/request/RequestFields.h"
#include "server/rules/SaleRules.h"
#include "server/rules/SeasonPassRules.h"
#include "server/rules/ServerContent.h"
#include "server/rules/StoreProducts.h"
#include "server/store/PlayerStore.h"

namespace nestwell::server {

class GameRules {
public:
    explicit GameRules(const ServerContent& content) : _content(content), _season(content), _sales(content) {}

    // A new player from the content's defaults, bound to `deviceId`.
    PlayerRecord NewPlayer(const std::string& tvUid, const std::string& deviceId,
                           const std::string& sessionToken, int64_t now) const;

    // The player record as the login reply carries it (rent time brought up to date).
    nlohmann::json LoginData(PlayerRecord& player, int64_t now) const;

    // True when `path` is a message that this class answers (everything but the version check,
    // the device registration and the login).
    static bool Answers(const std::string& path);

    nlohmann::json Apply(const std::string& path, int32_t messageType, const RequestFields& request,
                         PlayerRecord& player, int64_t now) const;

    // The game info of the login reply at `now` (the sales' switches set).
    nlohmann::json GameInfoAt(int64_t now) const { return _sales.GameInfoAt(_content.GameInfo(), now); }
    const SaleRules& Sales() const { return _sales; }
    // A granted store purchase as the sales count it (a sale box taken, the special offer bought).
    void RecordSalePurchase(const StoreProductGrant& product, PlayerRecord& player, int64_t now) const {
        _sales.RecordPurchase(player, product.productId, product.kind, now);
    }

    // Grants a verified store purchase from the server's product table (and counts the
    // payment): answers the confirmation's `data` without `isSuccess`: `granted` (reward id and
    // count) and the balances afterwards. The VIP pass goes to the season of `now`.
    nlohmann::json GrantPurchase(const StoreProductGrant& product, PlayerRecord& player, int64_t now) const;
    // The balances a purchase answer carries: coins, jewels, batteries, items 2-8, the payment
    // count and the VIP pass of the season of `now`.
    nlohmann::json PurchaseBalances(PlayerRecord& player, int64_t now) const;

    // Adds a reward to the player's balances or items: coins 1000, jewels 1001, batteries 1002,
    // items 2-8. Lives and unlimited-life time (18-21) are kept on the device; a count of 0 or
    // less grants nothing.
    void GrantReward(PlayerRecord& player, int32_t rewardId, int32_t count) const;

    // The highest level a player can reach: the option `MaxLevel`, or the highest level shipped
    // when the option is absent.
    int32_t MaxLevel() const;

private:
    nlohmann::json LevelLoad(const RequestFields& request, PlayerRecord& player) const;
    nlohmann::json LoadNewLevels(const RequestFields& request) const;
    nlohmann::json LevelStart(const RequestFields& request, PlayerRecord& player, int64_t now) const;
    nlohmann::json LevelEnd(const RequestFields& request, PlayerRecord& player, int64_t now) const;
    nlohmann::json SeasonInfo(PlayerRecord& player, int64_t now) const;
    nlohmann::json LevelEndExtraCoins(const RequestFields& request, PlayerRecord& player) const;
    nlohmann::json ItemBuy(const RequestFields& request, PlayerRecord& player) const;
    nlohmann::json ItemUse(const RequestFields& request, PlayerRecord& player) const;
    nlohmann::json UseJewel(const RequestFields& request, PlayerRecord& player) const;
    nlohmann::json TutorialFinish(const RequestFields& request, PlayerRecord& player, const char* list) const;
    nlohmann::json EpisodeInfo(PlayerRecord& player, int64_t now) const;
    nlohmann::json SwitchEpisode(const RequestFields& request, PlayerRecord& player, bool special) const;
    nlohmann::json SelectSlot(const RequestFields& request, PlayerRecord& player, bool special) const;
    nlohmann::json EpisodeClear(const RequestFields& request, PlayerRecord& player, bool special) const;
    nlohmann::json Prologue(const RequestFields& request, PlayerRecord& player) const;
    nlohmann::json StarCollect(const RequestFields& request, PlayerRecord& player) const;
    nlohmann::json RentCollect(const RequestFields& request, PlayerRecord& player, int64_t now) const;
    nlohmann::json UnlockEpisode(const RequestFields& request, PlayerRecord& player) const;
    nlohmann::json AdRewardNew(const RequestFields& request, PlayerRecord& player) const;
    nlohmann::json UserProfile(const RequestFields& request, PlayerRecord& player) const;
    nlohmann::json SaleFree(PlayerRecord& player, int64_t now) const;
    nlohmann::json SaleExtra(PlayerRecord& player, int64_t now) const;

    // Brings the rent fields of the player's record and career container up to `now`.
    void RefreshRent(PlayerRecord& player, int64_t now) const;

    const ServerContent& _content;
    SeasonPassRules _season;
    SaleRules _sales;
};

}  // namespace nestwell::server
