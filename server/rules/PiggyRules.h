#pragma once
// The piggy bank as the server runs it (content/server/piggy_bank.json): while the game info's
// options switch it on (`Piggy_on`, option 7) and the player has reached `Piggy_start_level`
// (option 8), each fresh clear adds `piggyEachCoin` jewels to the player's piggy up to its
// capacity `piggyNeedCoin`. A full piggy is sold as the store product of its `pid`
// ("vd_piggy_bank_<price>" of `products`); the purchase grants the jewels the server's piggy
// holds and starts the next piggy empty. The amounts are the server's alone.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/rules/ServerContent.h"
#include "server/store/PlayerStore.h"

namespace nestwell::server {

class PiggyRules {
public:
    // The piggy record's code when it holds a usable piggy, and when the piggy is off.
    static constexpr int32_t kLoaded = 100;
    static constexpr int32_t kOff = 101;

    explicit PiggyRules(const ServerContent& content);

    bool IsOn(PlayerRecord& player) const;
    // "/ev_piggy_bank/info": the record {code, pid, piggyNum, piggyEachCoin, piggyNeedCoin,
    // piggySavedCoin, piggyDiscountRate}.
    nlohmann::json Info(PlayerRecord& player) const;
    // A fresh clear: fills the piggy (nothing while it is off or full). Call before the level
    // end advances the player's level.
    void LevelWon(PlayerRecord& player) const;
    // A confirmed purchase of `productId`: the jewels to grant, and the piggy emptied; none (and
    // nothing changed) when the product is not the player's piggy or the piggy is not full.
    std::optional<int32_t> TakeForPurchase(PlayerRecord& player, const std::string& productId) const;

    // The store product that sells the piggy of `pid`; empty when none.
    std::string ProductOf(int32_t pid) const;
    // Every piggy product id the content names.
    const nlohmann::json& Products() const { return _products; }

private:
    int32_t Saved(PlayerRecord& player) const;

    const ServerContent& _content;
    int32_t _pid = 1;
    int32_t _each = 30;
    int32_t _need = 400;
    double _discountRate = 0;
    nlohmann::json _products = nlohmann::json::object();
};

}  // namespace nestwell::server
