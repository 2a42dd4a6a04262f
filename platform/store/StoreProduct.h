#pragma once
// The records of the platform store: a product as the store lists it, a purchase as it delivers
// it, and the reasons an initialisation or a purchase fails.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct StoreProduct {
    std::string id;
    std::string priceText;        // localised, "$2.99"
    double price = 0;             // localised decimal price, 2.99
    std::string isoCurrencyCode;  // "USD"
    std::string title;
    std::string description;
};

// One paid purchase. `purchaseData` is the signed record (order id, product id, player, time);
// `signature` its HMAC-SHA256 in lower-case hex under the key the store shares with the server.
struct StorePurchase {
    std::string orderId;
    std::string productId;
    std::string player;
    int64_t purchaseTime = 0;  // seconds since the epoch
    std::string purchaseData;
    std::string signature;
};

enum class InitializationFailureReason : int32_t {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2,
};

enum class PurchaseFailureReason : int32_t {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    PaymentPending = 7,
    Unknown = 8,
};

std::string ToString(InitializationFailureReason reason);
std::string ToString(PurchaseFailureReason reason);
std::optional<InitializationFailureReason> ParseInitializationFailureReason(const std::string& name);
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(const std::string& name);

}  // namespace platform
