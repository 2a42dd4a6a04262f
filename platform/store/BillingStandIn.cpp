/*
 * Plays a platform store: products come from a JSON table, purchases are signed records kept in
 * two lists, and outcomes reach one Listener on a later frame through Later. Initialize has to
 * succeed before InitiatePurchase gets past its first check. A paid purchase enters unconfirmed_
 * in Finish and leaves through ConfirmPendingPurchase; a pending one waits in pendingPayments_
 * until a later successful Initialize moves it over. Changes to either list are followed by Save,
 * and the constructor reads both back with Load.
 */
#include "platform/store/BillingStandIn.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/io/Assets.h"
#include "engine/io/Hmac.h"
#include "engine/io/Json.h"
#include "engine/reactive/Observable.h"

namespace platform {

namespace {

// The static sits inside a function so that it is built on first use, whatever the initialisation
// order of other globals. Returning a reference lets Install replace the pointer itself.
std::unique_ptr<BillingStandIn>& CurrentSlot() {
    static std::unique_ptr<BillingStandIn> current;
    return current;
}

nlohmann::json ToJson(const StorePurchase& p) {
    return {{"orderId", p.orderId},           {"productId", p.productId},       {"player", p.player},
            {"purchaseTime", p.purchaseTime}, {"purchaseData", p.purchaseData}, {"signature", p.signature}};
}

// Reads back what ToJson wrote. The fields read with at() must be present; player and purchaseTime
// fall back to empty and 0 when absent. A value of the wrong type throws as well, and the
// exception becomes nullopt, so Load can skip a single row and keep the others.
std::optional<StorePurchase> PurchaseFrom(const nlohmann::json& j) {
    if (!j.is_object())
        return std::nullopt;
    StorePurchase p;
    try {
        p.orderId = j.at("orderId").get<std::string>();
        p.productId = j.at("productId").get<std::string>();
        p.player = j.value("player", std::string());
        p.purchaseTime = j.value("purchaseTime", int64_t{0});
        p.purchaseData = j.at("purchaseData").get<std::string>();
        p.signature = j.at("signature").get<std::string>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return p;
}

}  // namespace

std::optional<PurchaseScript> ParsePurchaseScript(const std::string& name) {
    if (name == "success")
        return PurchaseScript::Success;
    if (name == "cancel")
        return PurchaseScript::Cancel;
    if (name == "fail")
        return PurchaseScript::Fail;
    if (name == "pending")
        return PurchaseScript::Pending;
    return std::nullopt;
}

BillingStandIn::BillingStandIn(Config config) : config_(std::move(config)) {
    Load();
}

BillingStandIn::~BillingStandIn() = default;

BillingStandIn* BillingStandIn::Current() {
    return CurrentSlot().get();
}

// Assigning to the slot destroys the previous store, so pointers taken from Current() earlier go
// stale. Installing null leaves Current() returning null.
void BillingStandIn::Install(std::unique_ptr<BillingStandIn> billing) {
    CurrentSlot() = std::move(billing);
}

// The callbacks given to this method capture a raw `this`, which is why the weak_ptr is tested
// before fn runs: alive_ is destroyed with the store.
void BillingStandIn::Later(std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    engine::Observable::TimerFrame(1).Subscribe([alive, fn = std::move(fn)](int64_t) {
        if (!alive.expired())
            fn();
    });
}

void BillingStandIn::Initialize(const std::vector<std::string>& productIds, Listener* listener) {
    listener_ = listener;
    products_.clear();
    // Purchases are refused from here until the deferred answer below sets the flag again.
    initialized_ = false;
    std::optional<InitializationFailureReason> failure = config_.initFailure;
    if (!failure) {
        auto text = engine::Assets::ReadText(config_.productTable);
        auto table = text ? engine::Json::ParseValue(text.value())
                          : engine::Result<nlohmann::json>(engine::Failure(""));
        // A file that can't be read, text that doesn't parse and a table without a products array
        // all end in the same reason.
        if (!table || !table.value().is_object() || !table.value().contains("products") ||
            !table.value()["products"].is_array()) {
            failure = InitializationFailureReason::AppNotKnown;
        } else {
            for (const auto& row : table.value()["products"]) {
                if (!row.is_object() || !row.contains("id") || !row["id"].is_string())
                    continue;
                StoreProduct product;
                product.id = row["id"].get<std::string>();
                // Keeps just the registered rows: with productIds a and b and table rows a and c,
                // products_ holds a and initialisation succeeds; with row c alone it stays empty
                // and the reason is NoProductsAvailable.
                if (std::find(productIds.begin(), productIds.end(), product.id) == productIds.end())
                    continue;
                product.priceText = row.value("priceText", std::string());
                product.price =
                    row.contains("price") && row["price"].is_number() ? row["price"].get<double>() : 0;
                product.isoCurrencyCode = row.value("currency", std::string());
                product.title = row.value("title", std::string());
                product.description = row.value("description", std::string());
                products_[product.id] = product;
            }
            if (products_.empty())
                failure = InitializationFailureReason::NoProductsAvailable;
        }
    }
    // If the listener is detached before this runs, initialized_ stays false and the pending
    // payments stay where they are.
    Later([this, failure] {
        if (!listener_)
            return;
        if (failure) {
            products_.clear();
            listener_->OnInitializeFailed(*failure);
            return;
        }
        initialized_ = true;
        // Payments that were pending complete now; every paid purchase not confirmed yet is
        // delivered again.
        if (!pendingPayments_.empty()) {
            for (auto& p : pendingPayments_) unconfirmed_.push_back(p);
            pendingPayments_.clear();
            Save();
        }
        listener_->OnInitialized();
        // Iterates over a copy, because the listener may call ConfirmPendingPurchase from
        // ProcessPurchase and so erase from unconfirmed_. listener_ is tested again for each
        // purchase, as a callback may Detach. A purchase whose product isn't in products_ is
        // skipped but stays unconfirmed.
        const auto again = unconfirmed_;
        for (const auto& purchase : again)
            if (const StoreProduct* product = Product(purchase.productId); product && listener_)
                listener_->ProcessPurchase(*product, purchase, true);
    });
}

const StoreProduct* BillingStandIn::Product(const std::string& id) const {
    auto it = products_.find(id);
    return it == products_.end() ? nullptr : &it->second;
}

void BillingStandIn::InitiatePurchase(const std::string& productId, const std::string& accountId) {
    // Refusals go through Later as well, so the listener is not called back while InitiatePurchase
    // is still running.
    auto fail = [this, productId](PurchaseFailureReason reason) {
        Later([this, productId, reason] {
            if (listener_)
                listener_->OnPurchaseFailed(productId, reason);
        });
    };
    if (!initialized_)
        return fail(PurchaseFailureReason::PurchasingUnavailable);
    const StoreProduct* product = Product(productId);
    if (!product)
        return fail(PurchaseFailureReason::ProductUnavailable);
    if (purchaseOpen_)
        return fail(PurchaseFailureReason::ExistingPurchasePending);
    // Stays set until Finish runs, which covers both the wait for the dialog and the frame after
    // its answer.
    purchaseOpen_ = true;
    if (config_.confirmDialog) {
        config_.confirmDialog(*product, [this, productId, accountId](bool buy) {
            Later([this, productId, accountId, buy] { Finish(productId, accountId, buy); });
        });
        return;
    }
    // Fail and Pending count as a Buy here; Finish tells them apart.
    const bool buy = config_.purchaseScript != PurchaseScript::Cancel;
    Later([this, productId, accountId, buy] { Finish(productId, accountId, buy); });
}

void BillingStandIn::Finish(const std::string& productId, const std::string& accountId, bool buy) {
    // Cleared before the listener is called, so that it can start another purchase from inside its
    // callback.
    purchaseOpen_ = false;
    if (!listener_)
        return;
    // A Cancel script wins even over a Buy pressed in the dialog.
    if (!buy || config_.purchaseScript == PurchaseScript::Cancel) {
        listener_->OnPurchaseFailed(productId, PurchaseFailureReason::UserCancelled);
        return;
    }
    if (config_.purchaseScript == PurchaseScript::Fail) {
        listener_->OnPurchaseFailed(productId, config_.failReason);
        return;
    }
    StorePurchase purchase = MakePurchase(productId, accountId);
    if (config_.purchaseScript == PurchaseScript::Pending) {
        pendingPayments_.push_back(purchase);
        Save();
        listener_->OnPurchaseFailed(productId, PurchaseFailureReason::PaymentPending);
        return;
    }
    // Recorded before delivery, so a ConfirmPendingPurchase made inside ProcessPurchase finds the
    // order to remove.
    unconfirmed_.push_back(purchase);
    Save();
    if (const StoreProduct* product = Product(productId))
        listener_->ProcessPurchase(*product, purchase, false);
}

StorePurchase BillingStandIn::MakePurchase(const std::string& productId, const std::string& accountId) {
    StorePurchase p;
    auto random = engine::Hmac::RandomHex(12);
    p.orderId =
        "SI." + (random ? random.value() : std::to_string(unconfirmed_.size() + pendingPayments_.size()));
    p.productId = productId;
    p.player = accountId;
    p.purchaseTime = config_.now ? config_.now()
                                 : std::chrono::duration_cast<std::chrono::seconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count();
    // ordered_json keeps the fields in the order written here, where plain json would sort player
    // before productId. The signature covers this exact text, so purchaseData has to be stored and
    // passed on unchanged; parsing and dumping it again could reorder it and break the match.
    nlohmann::ordered_json record = {{"orderId", p.orderId},
                                     {"productId", p.productId},
                                     {"player", p.player},
                                     {"purchaseTime", p.purchaseTime}};
    p.purchaseData = record.dump();
    p.signature = Sign(config_.receiptKey, p.purchaseData);
    return p;
}

// Searches unconfirmed_ alone: a pending payment can't be confirmed until Initialize has moved it
// there. With no match remove_if returns end(), and the state file isn't rewritten.
void BillingStandIn::ConfirmPendingPurchase(const std::string& orderId) {
    auto it = std::remove_if(unconfirmed_.begin(), unconfirmed_.end(),
                             [&](const StorePurchase& p) { return p.orderId == orderId; });
    if (it == unconfirmed_.end())
        return;
    unconfirmed_.erase(it, unconfirmed_.end());
    Save();
}

std::vector<StorePurchase> BillingStandIn::UnconfirmedPurchases() const {
    return unconfirmed_;
}

std::vector<StorePurchase> BillingStandIn::PendingPayments() const {
    return pendingPayments_;
}

std::string BillingStandIn::Sign(const std::string& key, const std::string& purchaseData) {
    return engine::Hmac::Sha256Hex(key, purchaseData);
}

void BillingStandIn::Load() {
    unconfirmed_.clear();
    pendingPayments_.clear();
    if (config_.stateFile.empty())
        return;
    auto text = engine::Assets::ReadText(config_.stateFile);
    if (!text)
        return;
    auto value = engine::Json::ParseValue(text.value());
    if (!value || !value.value().is_object())
        return;
    // A missing or non-array list is left empty without affecting the other. Rows are judged
    // singly: of three rows where one lacks its signature, two are loaded.
    auto read = [&](const char* name, std::vector<StorePurchase>& into) {
        auto it = value.value().find(name);
        if (it == value.value().end() || !it->is_array())
            return;
        for (const auto& row : *it)
            if (auto p = PurchaseFrom(row))
                into.push_back(*p);
    };
    read("unconfirmed", unconfirmed_);
    read("pendingPayments", pendingPayments_);
}

// Writes the complete file from both lists, so it has to follow each change to either. An empty
// stateFile keeps the store in memory only.
void BillingStandIn::Save() const {
    if (config_.stateFile.empty())
        return;
    nlohmann::json state = {{"unconfirmed", nlohmann::json::array()},
                            {"pendingPayments", nlohmann::json::array()}};
    for (const auto& p : unconfirmed_) state["unconfirmed"].push_back(ToJson(p));
    for (const auto& p : pendingPayments_) state["pendingPayments"].push_back(ToJson(p));
    std::error_code ec;
    if (config_.stateFile.has_parent_path())
        std::filesystem::create_directories(config_.stateFile.parent_path(), ec);
    (void)engine::Assets::WriteTextAtomic(config_.stateFile, state.dump(1));
}

}  // namespace platform
