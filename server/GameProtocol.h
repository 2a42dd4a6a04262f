#pragma once
// One request of the game's protocol from its path and body to the reply: reads the envelope,
// checks who asks, applies the message as one unit of work of the store, and answers the same
// reply again for an `eventId` it has applied before (a different message under an id already
// applied gets 409 `EventConflictError`, and the first stays). Safe to call from several threads.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/rules/GameRules.h"
#include "server/rules/LeagueRules.h"
#include "server/rules/ServerContent.h"
#include "server/rules/ServiceTrust.h"
#include "server/rules/StoreProducts.h"
#include "server/rules/StoreReceipts.h"
#include "server/store/PlayerStore.h"

namespace nestwell::server {

struct ProtocolReply {
    int httpStatus = 200;
    std::string body;
    int32_t messageType = 0;  // for the request log; 0 when the body had none
    bool result = false;
};

class GameProtocol {
public:
    // `now` gives Unix seconds (the rent clock); tests pass their own. `receiptKey` verifies the
    // store's purchase records (none: every purchase is refused); `serviceKeys` the offer wall's
    // callbacks, the ad network's views and the social login's tokens (none: nothing they report
    // is paid or bound).
    GameProtocol(PlayerStore& store, const ServerContent& content, std::function<int64_t()> now,
                 std::string receiptKey = {}, ServiceKeys serviceKeys = {});

    // `path` is the request path below the API root "/api" (the root itself may be included).
    // Returns at once; `done` gets the reply on the store's thread once whatever it reports is
    // committed.
    void HandleAsync(const std::string& path, const std::string& body,
                     std::function<void(ProtocolReply)> done);
    // The same, waiting for the reply.
    ProtocolReply Handle(const std::string& path, const std::string& body);

    // The message types a path accepts (two for "/ad/view"); empty for an unknown path.
    static std::vector<int32_t> TypesOf(const std::string& path);

private:
    nlohmann::json Apply(const std::string& path, const nlohmann::json& request, int32_t messageType);
    nlohmann::json Register(const nlohmann::json& request, bool login);
    // "/shop/buy/cash": verifies the purchase record (signature, product, player), grants each
    // order once for all players from the server's product table, and answers a second delivery
    // of an order as the first.
    nlohmann::json ConfirmPurchase(const RequestFields& request, PlayerRecord& player);
    // The league's messages, and its part of the level start and end replies.
    nlohmann::json ApplyWithLeague(const std::string& path, int32_t messageType, const RequestFields& request,
                                   PlayerRecord& player, int64_t now);
    // "/ad/get_reward_new" (the lobby's jewel) and the battery of "/ad/view" (518): paid only for
    // a signed view the server has not seen, within the placement's limits.
    nlohmann::json RewardedView(const std::string& path, int32_t messageType, const RequestFields& request,
                                PlayerRecord& player, int64_t now);
    std::string NewSecret(size_t bytes) const;

    PlayerStore& _store;
    const ServerContent& _content;
    GameRules _rules;
    LeagueRules _league;
    std::function<int64_t()> _now;
    StoreProducts _products;
    StoreReceipts _receipts;
    ServiceTrust _trust;
    int64_t _lastPrune = 0;  // the store's thread alone reads and writes it
};

}  // namespace nestwell::server
