#pragma once
// One request of the game's protocol from its path and body to the reply: reads the envelope,
// checks who asks, applies the message in one transaction, and answers the same reply again for
// an `eventId` it has applied before. Safe to call from several threads (one at a time inside).
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "server/GameRules.h"
#include "server/PlayerStore.h"
#include "server/ServerContent.h"
#include "server/SqliteDatabase.h"
#include "server/StoreProducts.h"
#include "server/StoreReceipts.h"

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
    // store's purchase records (none: every purchase is refused).
    GameProtocol(SqliteDatabase& db, const ServerContent& content, std::function<int64_t()> now,
                 std::string receiptKey = {});

    // `path` is the request path below the API root "/api" (the root itself may be included).
    ProtocolReply Handle(const std::string& path, const std::string& body);

    // The message types a path accepts (two for "/ad/view"); empty for an unknown path.
    static std::vector<int32_t> TypesOf(const std::string& path);

private:
    nlohmann::json HandleLocked(const std::string& path, const nlohmann::json& request, int32_t messageType);
    nlohmann::json Register(const nlohmann::json& request, bool login);
    // "/shop/buy/cash": verifies the purchase record (signature, product, player), grants each
    // order once for all players from the server's product table, and answers a second delivery
    // of an order as the first.
    nlohmann::json ConfirmPurchase(const RequestFields& request, PlayerRecord& player);
    std::string NewSecret(size_t bytes) const;

    SqliteDatabase& _db;
    const ServerContent& _content;
    PlayerStore _store;
    GameRules _rules;
    std::function<int64_t()> _now;
    StoreProducts _products;
    StoreReceipts _receipts;
    std::mutex _mutex;
};

}  // namespace nestwell::server
