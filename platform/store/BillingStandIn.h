#pragma once
// The platform store as the game's store module sees it, standing in for the vendor's billing
// library: a product table (content/store/products.json), an initialisation that succeeds or
// fails for each reason a store gives, and purchases that are paid with a signed purchase
// record, cancelled, declined, or left pending. A paid purchase stays in the store (saved in
// the data folder) until the game confirms it, and is delivered again at the next start; a
// pending payment completes at the next start and is delivered then.
//
//   BillingStandIn billing({.productTable = ..., .stateFile = dataDir / "store_purchases.json",
//                           .receiptKey = key});
//   billing.Initialize(productIds, &listener);        // answers on a later frame
//   billing.InitiatePurchase("qx_a_jewel_299", tvUid);
//   billing.ConfirmPendingPurchase(orderId);          // after the server stored it
//
// The receipt key signs every record (HMAC-SHA256); it is never logged.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/StoreProduct.h"

namespace platform {

enum class PurchaseScript : int32_t { Success = 0, Cancel = 1, Fail = 2, Pending = 3 };

std::optional<PurchaseScript> ParsePurchaseScript(const std::string& name);  // "success", "cancel", ...

class BillingStandIn {
public:
    struct Config {
        std::filesystem::path productTable;
        std::filesystem::path stateFile;
        std::string receiptKey;
        // Initialisation fails for this reason when set (and always when the table is unreadable
        // or names none of the registered products).
        std::optional<InitializationFailureReason> initFailure;
        PurchaseScript purchaseScript = PurchaseScript::Success;
        PurchaseFailureReason failReason = PurchaseFailureReason::PaymentDeclined;
        // In the window: the confirm dialog (product, answer true for Buy). Unset, the script
        // answers. A Buy still follows the script (so a declined card can be played in the window).
        std::function<void(const StoreProduct&, std::function<void(bool)>)> confirmDialog;
        // The clock of the purchase records; the system clock when unset.
        std::function<int64_t()> now;
    };

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnInitialized() = 0;
        virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
        // A paid purchase: `redelivered` for the ones the store delivers at start-up.
        virtual void ProcessPurchase(const StoreProduct& product, const StorePurchase& purchase,
                                     bool redelivered) = 0;
        virtual void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason) = 0;
    };

    explicit BillingStandIn(Config config);
    ~BillingStandIn();
    BillingStandIn(const BillingStandIn&) = delete;
    BillingStandIn& operator=(const BillingStandIn&) = delete;

    // The one the running game uses; `Install` replaces it (the start-up and tests).
    static BillingStandIn* Current();
    static void Install(std::unique_ptr<BillingStandIn> billing);

    Config& config() { return config_; }

    // Reads the table, keeps the products among `productIds`, answers the listener on a later
    // frame, then delivers every purchase still paid but unconfirmed (pending payments complete
    // now).
    void Initialize(const std::vector<std::string>& productIds, Listener* listener);
    bool IsInitialized() const { return initialized_; }
    // Forgets the listener (its module is going away); later answers go nowhere.
    void Detach(const Listener* listener) {
        if (listener_ == listener)
            listener_ = nullptr;
    }
    const StoreProduct* Product(const std::string& id) const;
    const std::map<std::string, StoreProduct>& Products() const { return products_; }

    // Starts one purchase for the player `accountId`: the listener hears the outcome on a later
    // frame. A second purchase while one waits for the player fails with ExistingPurchasePending.
    void InitiatePurchase(const std::string& productId, const std::string& accountId);
    // Finishes a paid purchase; unknown ids are ignored.
    void ConfirmPendingPurchase(const std::string& orderId);

    // Paid purchases not yet confirmed, and payments still pending, as saved.
    std::vector<StorePurchase> UnconfirmedPurchases() const;
    std::vector<StorePurchase> PendingPayments() const;

    // The signature of a purchase record under `key`: HMAC-SHA256, lower-case hex.
    static std::string Sign(const std::string& key, const std::string& purchaseData);

private:
    void Later(std::function<void()> fn);
    void Finish(const std::string& productId, const std::string& accountId, bool buy);
    StorePurchase MakePurchase(const std::string& productId, const std::string& accountId);
    void Load();
    void Save() const;

    Config config_;
    Listener* listener_ = nullptr;
    bool initialized_ = false;
    bool purchaseOpen_ = false;
    std::map<std::string, StoreProduct> products_;
    std::vector<StorePurchase> unconfirmed_;
    std::vector<StorePurchase> pendingPayments_;
    // Answers still on their way are dropped once the store is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
