#pragma once
// What a store module hands back for one purchase: a success with the store's signed purchase
// record, or a failure with its reason.
#include <string>

#include "platform/store/StoreProduct.h"

namespace platform {

class IAPSuccessResult {
public:
    virtual ~IAPSuccessResult() = default;
    // The store's purchase record as the confirmation message forwards it: a JSON object text
    // {"purchase_data": record, "data_signature": signature}.
    virtual std::string GetReceipt() const = 0;
    virtual std::string GetIsoCurrencyCode() const = 0;
    virtual double GetLocalizedPrice() const = 0;
    virtual std::string GetProductID() const = 0;
    virtual const StoreProduct& GetProduct() const = 0;
    virtual std::string GetDescription() const = 0;
    // The store's order id: one per paid purchase, the key the server records it under.
    virtual std::string GetOrderId() const = 0;
};

class IAPFailResult {
public:
    virtual ~IAPFailResult() = default;
    // The failure reason's name ("UserCancelled", "PaymentDeclined", ...).
    virtual std::string GetReason() const = 0;
};

// The stand-in store's answers.
class PlayStoreIAPSuccessInfo : public IAPSuccessResult {
public:
    PlayStoreIAPSuccessInfo(StoreProduct product, StorePurchase args);
    std::string GetReceipt() const override;
    std::string GetIsoCurrencyCode() const override { return product_.isoCurrencyCode; }
    double GetLocalizedPrice() const override { return product_.price; }
    std::string GetProductID() const override { return product_.id; }
    const StoreProduct& GetProduct() const override { return product_; }
    std::string GetDescription() const override { return product_.description; }
    std::string GetOrderId() const override { return args_.orderId; }
    const StorePurchase& args() const { return args_; }

private:
    StoreProduct product_;
    StorePurchase args_;
};

class PlayStoreIAPFailInfo : public IAPFailResult {
public:
    PlayStoreIAPFailInfo(std::string product, PurchaseFailureReason reason)
        : product(std::move(product)), reason(reason) {}
    std::string GetReason() const override { return ToString(reason); }

    std::string product;
    PurchaseFailureReason reason;
};

}  // namespace platform
