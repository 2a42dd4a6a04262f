#pragma once
// Verifies the platform store's purchase records. A record is the JSON text
// {"orderId", "productId", "player", "purchaseTime"} and its signature the HMAC-SHA256 of that
// exact text, in hex, under the key the store shares with this server (a setting outside the
// source, never logged). Without a key every record is refused.
#include <cstdint>
#include <string>

namespace nestwell::server {

struct ReceiptCheck {
    // Empty when the record is the store's: otherwise "no_key", "bad_signature" or "bad_record".
    std::string refusal;
    std::string orderId;
    std::string productId;
    std::string player;
    int64_t purchaseTime = 0;

    bool ok() const { return refusal.empty(); }
};

class StoreReceipts {
public:
    explicit StoreReceipts(std::string key = {}) : _key(std::move(key)) {}

    bool HasKey() const { return !_key.empty(); }
    ReceiptCheck Check(const std::string& purchaseData, const std::string& signature) const;

private:
    std::string _key;
};

}  // namespace nestwell::server
