#pragma once
// The purchase facade: whether the store is ready, the localised price, title and currency of a
// product, and one purchase at a time. A selling popup makes one call, `BuyProduct`: the store
// purchase, its confirmation with the game server, and the server's grant adopted on the device.
//
//   if (!IAPManager::Instance()->IsReady()) { ...connection lost...; IAPManager::Instance()->Initialize(); }
//   blocker.Show();
//   bool started = IAPManager::Instance()->BuyProduct(goods.PrductID(), Enum_PurchaseType::cash,
//       [](const PurchaseOutcome& outcome) {
//           blocker.Close();
//           if (outcome.IsGranted()) PlayJewelObtainEffect(outcome.GrantedCount(1001));
//       });
//   if (!started) blocker.Close();   // another purchase is still running
//
// The rules it keeps:
// - A paid purchase stays in the store until the server has stored its confirmation; only then
//   is it finished. A purchase the store delivers again at start-up (an earlier run stopped
//   before the server answered) is confirmed with no caller once the player is logged in.
// - Goods reach the device only from a delivered confirmation the server accepted: the device
//   takes the server's balances and item counts from the reply, so a purchase confirmed twice is
//   granted once. An undelivered confirmation grants nothing now; it is kept as a pending grant
//   until the server's answer arrives (at the latest after the next start's login).
// - A second purchase while one is running is refused; the first one's callbacks stay.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/Singleton.h"
#include "net/CatalogueEnums.h"
#include "net/StoreMessages.h"
#include "platform/store/IAPModule.h"

enum class PurchaseStatus : int32_t {
    Granted = 0,      // the server accepted the purchase; its grant is on the device
    Refused = 1,      // the server refused the receipt, or answered with an error: nothing granted
    Undelivered = 2,  // paid, but the confirmation did not reach the server yet: a pending grant
    StoreFailed = 3,  // the store did not take the payment (cancelled, declined, pending): nothing sent
};

struct PurchaseOutcome {
    PurchaseStatus status = PurchaseStatus::StoreFailed;
    std::string productID;
    VexaFramework::Network::Enum_PurchaseType purchaseType = VexaFramework::Network::Enum_PurchaseType::cash;
    std::string orderId;
    // The store's failure reason ("UserCancelled", "PaymentPending", ...) or the server's refusal.
    std::string failReason;
    // What the server granted (reward item id and count); already applied to the device.
    std::vector<VexaFramework::Network::PurchaseGrantInfo> granted;
    // The confirmation's two flags as the message answered them.
    bool result = false;
    bool isSuccess = false;

    bool IsGranted() const { return status == PurchaseStatus::Granted; }
    // The count granted of one reward id (1001 jewels, 1000 coins, ...), 0 when none.
    int32_t GrantedCount(int32_t rewardId) const;
};

// A paid purchase whose confirmation has not reached the server yet.
struct PendingGrant {
    std::string orderId;
    std::string productID;
    std::string purchase_type;
};

class IAPManager : public Singleton<IAPManager> {
public:
    using ModuleFactory = std::function<std::unique_ptr<platform::IAPModule>()>;
    using SuccessCallback = std::function<void(const platform::IAPSuccessResult&)>;
    using FailCallback = std::function<void(const platform::IAPFailResult&)>;
    using OutcomeCallback = std::function<void(const PurchaseOutcome&)>;

    IAPManager();
    ~IAPManager() override;

    // Starts the store; nothing when it is ready or an initialisation is running. A failed one
    // leaves the store not ready, and the next call tries again with a new module.
    void Initialize();
    bool IsReady() const { return isReady; }
    bool IsInitializing() const { return isInitializing; }
    void OnInitializeResult(bool result);

    std::string GetProductMoneyString(const std::string& idString) const;
    double GetProductPrice(const std::string& idString) const;
    std::string GetProductCurrencyCode(const std::string& idString) const;
    std::string GetProductTitle(const std::string& idString) const;
    // The currency symbol of the first product asked for; kept for the rest of the run.
    std::string GetProductCurrencySymbol(const std::string& idString);
    static bool TryGetCurrencySymbol(const std::string& ISOCurrencySymbol, std::string& symbol);

    // The store purchase alone (no confirmation). False, and no callback, when the store is not
    // ready or a purchase is running.
    bool PurchaseItem(const std::string& productID, SuccessCallback onSuccess, FailCallback onFail);
    bool IsPurchaseInProgress() const { return inProgress_; }

    // The store purchase, its confirmation under `purchaseType` and the grant: `onDone` runs
    // once with the outcome. False, and no callback, when the store is not ready or a purchase is
    // running.
    bool BuyProduct(const std::string& productID, VexaFramework::Network::Enum_PurchaseType purchaseType,
                    OutcomeCallback onDone);

    void OnPurchaseItemSuccess(const platform::IAPSuccessResult& result);
    void OnPurchaseItemFail(const std::string& id, const platform::IAPFailResult& result);
    void OnTransactionsRestored(bool result);

    // Confirms the purchases the store delivered again (no caller), once a player is logged in;
    // the login scene calls it after the login reply. Safe to call more than once.
    void ConfirmRedeliveredPurchases();
    const std::vector<PendingGrant>& PendingGrants() const { return pendingGrants_; }

    // Tests and tools: the module the next initialisation creates (the platform store by default).
    void SetModuleFactory(ModuleFactory factory) { moduleFactory_ = std::move(factory); }
    platform::IAPModule* module() const { return iapModule.get(); }

private:
    struct Redelivered {
        std::string orderId;
        std::string productID;
        std::string receipt;
        bool sent = false;
    };

    void Confirm(const std::string& productID, VexaFramework::Network::Enum_PurchaseType purchaseType,
                 const std::string& orderId, const std::string& receipt, OutcomeCallback onDone);
    void OnRedelivered(const platform::IAPSuccessResult& result);
    void AddPendingGrant(const PendingGrant& grant);
    void RemovePendingGrant(const std::string& orderId);
    void LoadPendingGrants();
    void SavePendingGrants() const;

    bool isReady = false;
    bool isInitializing = false;
    std::unique_ptr<platform::IAPModule> iapModule;
    SuccessCallback OnIapSuccessed;
    FailCallback OnIapFailed;
    std::string currencySymbol;

    bool inProgress_ = false;
    bool confirming_ = false;  // a `BuyProduct` holds the purchase until its confirmation answered
    bool loggedIn_ = false;
    std::vector<std::string> appliedOrders_;
    ModuleFactory moduleFactory_;
    std::vector<Redelivered> redelivered_;
    std::vector<PendingGrant> pendingGrants_;
    bool pendingLoaded_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
