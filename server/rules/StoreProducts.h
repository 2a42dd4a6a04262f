#pragma once
// The server's own table of what each store product grants, built once from its content: the
// coin, jewel and battery packs and the bundle and special-offer packages of the game info's
// shop, and the starter pack, VIP pass and sale packages of content/server/store_offers.json.
// A purchase is granted from this table only, never from amounts a client sends. Rows of the
// wrong shape, and products whose id is not one the store sells, are left out (and reported).
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "server/rules/ServerContent.h"

namespace nestwell::server {

struct StoreProductGrant {
    std::string productId;
    // The purchase kind: "coin", "cash", "battery", "package", "spo" or "seasonpass".
    std::string kind;
    // Reward item id and count, in the order they are granted; counts of 0 or less are left out.
    std::vector<std::pair<int32_t, int32_t>> rewards;
    bool vipPass = false;
};

class StoreProducts {
public:
    void Load(const ServerContent& content);

    const StoreProductGrant* Find(const std::string& productId) const;
    const std::map<std::string, StoreProductGrant>& All() const { return _products; }
    const std::vector<std::string>& Problems() const { return _problems; }
    // A piggy-bank product: sold only while the player's piggy is full, and its grant is the
    // jewels the server's piggy holds (server/rules/PiggyRules.h), so its row lists no rewards.
    bool IsPiggyBank(const std::string& productId) const { return _piggyBanks.count(productId) > 0; }

private:
    void Add(StoreProductGrant grant);

    std::map<std::string, StoreProductGrant> _products;
    std::set<std::string> _piggyBanks;
    std::vector<std::string> _problems;
};

}  // namespace nestwell::server
