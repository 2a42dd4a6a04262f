/*
 * Connects the store module interface to a BillingStandIn. Product questions are looked up in the
 * store, while purchases are passed on and their callbacks wait in the base class until the store
 * answers through the Listener methods. m_Controller gates the product questions and follows the
 * latest initialisation answer. SetAccountId has to come before PurchaseItem for the purchase to
 * carry that player.
 */
#include "platform/store/IAPPlayStore.h"

#include <cstdio>

namespace platform {

namespace {

// Used for the log line in OnInitialized: 4.5 becomes "4.50".
std::string FormatPrice(double price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", price);
    return text;
}

}  // namespace

// Current() is read once, so a store installed later isn't picked up; billing_ stays null if there
// was none.
IAPPlayStore::IAPPlayStore(std::vector<std::string> productIds, BillingStandIn* billing)
    : productIds_(std::move(productIds)), billing_(billing ? billing : BillingStandIn::Current()) {}

IAPPlayStore::~IAPPlayStore() {
    // Install destroys the store it replaces, so billing_ is compared with the installed one
    // before it is used.
    if (billing_ && billing_ == BillingStandIn::Current())
        billing_->Detach(this);
}

void IAPPlayStore::Initialize(std::function<void(bool)> OnInitCompleted) {
    // Set before anything else, because without a store OnInitializeFailed calls it within this
    // same call.
    handlerInitCompleted = std::move(OnInitCompleted);
    if (!billing_) {
        OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
        return;
    }
    billing_->Initialize(productIds_, this);
}

const StoreProduct* IAPPlayStore::Ready(const std::string& id) const {
    return m_Controller && billing_ ? billing_->Product(id) : nullptr;
}

std::string IAPPlayStore::GetProductPriceString(const std::string& id) const {
    const StoreProduct* p = Ready(id);
    return p ? p->priceText : "none";
}

double IAPPlayStore::GetProductPrice(const std::string& id) const {
    const StoreProduct* p = Ready(id);
    return p ? p->price : 0;
}

std::string IAPPlayStore::GetProductCurrencyCode(const std::string& id) const {
    const StoreProduct* p = Ready(id);
    return p ? p->isoCurrencyCode : std::string();
}

std::string IAPPlayStore::GetProductTitle(const std::string& id) const {
    const StoreProduct* p = Ready(id);
    return p ? p->title : std::string();
}

void IAPPlayStore::PurchaseItem(const std::string& productID, SuccessCallback onSuccess,
                                FailCallback onFail) {
    callbackIAPSuccess = std::move(onSuccess);
    callbackIAPFail = std::move(onFail);
    if (!billing_) {
        OnPurchaseFailed(productID, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    billing_->InitiatePurchase(productID, accountId_);
}

void IAPPlayStore::ConfirmPendingPurchase(const std::string& orderId) {
    if (billing_)
        billing_->ConfirmPendingPurchase(orderId);
}

void IAPPlayStore::OnInitialized() {
    // Set before the handler runs, so that it can already ask for prices and titles.
    m_Controller = true;
    if (billing_)
        for (const auto& [id, p] : billing_->Products())
            Log(p.title + " - " + p.description + " - " + p.isoCurrencyCode + " - " + FormatPrice(p.price) +
                " - " + p.priceText);
    if (auto done = handlerInitCompleted)
        done(true);
}

void IAPPlayStore::OnInitializeFailed(InitializationFailureReason reason) {
    m_Controller = false;
    LogError("Billing failed to initialize!");
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            Log("Billing disabled!");
            break;
        case InitializationFailureReason::NoProductsAvailable:
            Log("No products available for purchase!");
            break;
        case InitializationFailureReason::AppNotKnown:
            LogError("Is your App correctly uploaded on the relevant publisher console?");
            break;
    }
    if (auto done = handlerInitCompleted)
        done(false);
}

void IAPPlayStore::ProcessPurchase(const StoreProduct& product, const StorePurchase& purchase,
                                   bool redelivered) {
    PlayStoreIAPSuccessInfo info(product, purchase);
    // Returns before touching the stored callbacks, so a purchase still waiting for its answer
    // keeps them.
    if (redelivered) {
        if (auto handler = handlerRedelivered)
            handler(info);
        return;
    }
    // Both callbacks are taken out before the call, so one that starts a new PurchaseItem doesn't
    // have its fresh callbacks cleared afterwards. With no success callback the purchase goes to
    // handlerRedelivered.
    auto callback = std::move(callbackIAPSuccess);
    callbackIAPFail = nullptr;
    if (callback)
        callback(info);
    else if (auto handler = handlerRedelivered)
        handler(info);
}

// Mirrors ProcessPurchase: the success callback is dropped before the failure callback runs.
void IAPPlayStore::OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason) {
    auto callback = std::move(callbackIAPFail);
    callbackIAPSuccess = nullptr;
    if (callback)
        callback(PlayStoreIAPFailInfo(productId, reason));
}

}  // namespace platform
