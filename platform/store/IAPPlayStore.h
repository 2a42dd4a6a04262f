#pragma once
// The store module the game creates: the purchase facade's questions and purchases, answered by
// the platform store (`BillingStandIn::Current()` unless one is given). Before its
// initialisation succeeded it answers "none", 0 and empty texts.
#include "platform/store/BillingStandIn.h"
#include "platform/store/IAPModule.h"

namespace platform {

class IAPPlayStore : public IAPModule, public BillingStandIn::Listener {
public:
    // `productIds`: every id to register, in order.
    IAPPlayStore(std::vector<std::string> productIds, BillingStandIn* billing = nullptr);
    ~IAPPlayStore() override;

    void Initialize(std::function<void(bool)> OnInitCompleted) override;
    std::string GetProductPriceString(const std::string& id) const override;
    double GetProductPrice(const std::string& id) const override;
    std::string GetProductCurrencyCode(const std::string& id) const override;
    std::string GetProductTitle(const std::string& id) const override;
    void PurchaseItem(const std::string& productID, SuccessCallback onSuccess, FailCallback onFail) override;
    void SetAccountId(const std::string& accountId) override { accountId_ = accountId; }
    void ConfirmPendingPurchase(const std::string& orderId) override;

    void OnInitializeFailed(InitializationFailureReason reason) override;
    void ProcessPurchase(const StoreProduct& product, const StorePurchase& purchase,
                         bool redelivered) override;
    void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason) override;
    void OnInitialized() override;

private:
    const StoreProduct* Ready(const std::string& id) const;

    std::vector<std::string> productIds_;
    BillingStandIn* billing_;
    bool m_Controller = false;  // the store answered its initialisation
    std::string accountId_;
};

}  // namespace platform
