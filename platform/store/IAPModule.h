#pragma once
// The store module the purchase facade owns. The base holds the callbacks and answers the
// product questions as a store with no products would; it cannot run a purchase itself (both
// `Initialize` and `PurchaseItem` are abstract), so no build can reach a store that reports every
// purchase as paid without a purchase record.
#include <functional>
#include <memory>
#include <string>

#include "platform/store/IAPResults.h"

namespace platform {

class IAPModule {
public:
    using SuccessCallback = std::function<void(const IAPSuccessResult&)>;
    using FailCallback = std::function<void(const IAPFailResult&)>;

    virtual ~IAPModule() = default;

    // Starts the store; `OnInitCompleted` gets true once the products are known, false on any
    // initialisation failure. Called once per module.
    virtual void Initialize(std::function<void(bool)> OnInitCompleted) = 0;
    virtual std::string GetProductPriceString(const std::string& id) const { return "none"; }
    virtual double GetProductPrice(const std::string& id) const { return 0; }
    virtual std::string GetProductCurrencyCode(const std::string& id) const { return {}; }
    virtual std::string GetProductTitle(const std::string& id) const { return "Title"; }
    // One purchase: exactly one of the two callbacks runs, on a later frame.
    virtual void PurchaseItem(const std::string& productID, SuccessCallback onSuccess,
                              FailCallback onFail) = 0;

    // The player the next purchases are made for (the store's account id; it is signed into
    // every purchase record).
    virtual void SetAccountId(const std::string& accountId) {}
    // Finishes a paid purchase once the server has stored its confirmation; until then the store
    // keeps it and delivers it again at the next start.
    virtual void ConfirmPendingPurchase(const std::string& orderId) {}

    std::function<void(bool)> handlerInitCompleted;
    std::function<void(bool)> handlerPurchaseResult;  // kept for the store libraries that use it
    SuccessCallback callbackIAPSuccess;
    FailCallback callbackIAPFail;
    // Paid purchases that no caller of this run asked for: the ones the store delivers again at
    // start-up (left unconfirmed by an earlier run) and the pending payments that completed since.
    SuccessCallback handlerRedelivered;
    // Where the module's log lines go (`isError` for errors); the facade installs its logger.
    std::function<void(bool isError, const std::string& message)> handlerLog;

protected:
    void Log(const std::string& message) const {
        if (handlerLog)
            handlerLog(false, message);
    }
    void LogError(const std::string& message) const {
        if (handlerLog)
            handlerLog(true, message);
    }
};

}  // namespace platform
