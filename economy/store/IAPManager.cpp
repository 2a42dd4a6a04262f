/*
 * Runs a store purchase from the request to the server's confirmed grant, and keeps on the device
 * what must survive a restart. Initialize builds the store module, and until it reports ready,
 * purchases are refused. BuyProduct pays through PurchaseItem and then passes the receipt to
 * Confirm, which applies the server's answer and lets the store finish the order. Purchases the
 * store delivers again wait in a list until ConfirmRedeliveredPurchases marks the login, then take
 * the same Confirm path. A single in-progress flag admits one purchase at a time, and callbacks
 * hold a weak reference to alive_ so that late answers do not touch a destroyed manager.
 */
#include "economy/store/IAPManager.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "economy/RewardGrant.h"
#include "economy/store/StoreProductIds.h"
#include "engine/io/Assets.h"
#include "engine/io/Json.h"
#include "framework/services/TLog.h"
#include "net/NetworkMessageFunctions.h"
#include "platform/store/IAPPlayStore.h"
#include "services/AppEventManager.h"

using VexaFramework::Network::Enum_PurchaseType;
using VexaFramework::Network::Net_Purchase_HardCurrencyResult;
using VexaFramework::Network::NetDelivery;
using VexaFramework::Network::NetworkMessageFunctions;

namespace {

const VexaFramework::TLog& IapLog() {
    static const VexaFramework::TLog log("IAPManager", true);
    return log;
}

// The purchase records the device keeps beside the store's own: confirmations not delivered
// yet, and the orders whose grant is already on the device (so an answer given again for the
// same order is not applied twice).
constexpr const char* kGrantsFile = "cachePurchaseGrants.dat";
// Past this count the oldest order is dropped first: adding a 257th removes the first.
constexpr size_t kAppliedOrdersKept = 256;

void Step(const std::string& productID, IAP_PURCHASE_STEP step) {
    AppEventManager::AppEvent_PURCHASE_STEP(productID, step, 0, "");
}

// Rewards the server does not keep (timed boosters, lives, unlimited life): the device applies
// them from the server's record of the grant.
bool DeviceOnlyReward(int32_t rewardId) {
    // Ids outside this set are not applied one by one in Adopt; their effect arrives through the
    // balances and item counts the server sends.
    return rewardId == 9 || rewardId == 12 || rewardId == 15 || (rewardId >= 18 && rewardId <= 21);
}

// Applies the server's record of a grant: its balances and item counts replace the device's;
// the rewards the server does not keep are granted once per order.
void Adopt(const Net_Purchase_HardCurrencyResult::Data& data, const std::string& orderId,
           std::vector<std::string>& applied) {
    // The order id divides the work. Rewards that add to what the player has run once per
    // remembered order, while the totals below are absolute and may be set again without harm.
    // With grants of 100 of id 1001, 1 of id 9 and 3 of id 5, jewels becomes 100, id 9 is applied
    // here, and id 5 shows up only if remain_items lists it.
    UserInfo& player = DataManager::MyInfo();
    const bool first = std::find(applied.begin(), applied.end(), orderId) == applied.end();
    if (first) {
        int32_t jewels = 0;
        for (const auto& grant : data.granted) {
            if (grant.reward_id == 1001)
                jewels += grant.reward_cnt;
            if (DeviceOnlyReward(grant.reward_id))
                RewardGrant::Apply(grant.reward_id, grant.reward_cnt);
        }
        DataManager::UserInfo().UpdatePurchaseInfo(jewels);
        applied.push_back(orderId);
        if (applied.size() > kAppliedOrdersKept)
            applied.erase(applied.begin());
    }
    // An absent balance means the server did not report it, so the device keeps its own value
    // instead of falling to zero.
    if (data.remain_coin)
        player.SetCoin(*data.remain_coin);
    if (data.remain_cash)
        player.SetCash(*data.remain_cash);
    if (data.remain_battery)
        player.SetBattery(*data.remain_battery);
    for (const auto& item : data.remain_items) player.SetItemCount(item.iid, item.item_cnt);
    if (data.pay_count)
        player.pay_count = *data.pay_count;
    // Sent last, so listeners read the balances and item counts already updated.
    player.UpdateUserGoodsInfo.Emit();
}

}  // namespace

// Adds up repeated rows of the same id: two rows of 50 give 100. An id that was not granted gives
// 0.
int32_t PurchaseOutcome::GrantedCount(int32_t rewardId) const {
    int32_t total = 0;
    for (const auto& grant : granted)
        if (grant.reward_id == rewardId)
            total += grant.reward_cnt;
    return total;
}

IAPManager::IAPManager() {
    // Stores the recipe and builds nothing yet; the module and its product list are made when
    // Initialize calls it.
    moduleFactory_ = [] { return std::make_unique<platform::IAPPlayStore>(AllRegisteredProductIds()); };
}

// The weak copies held by callbacks expire when alive_ is released as the members are destroyed,
// and that expiry is what the callbacks test.
IAPManager::~IAPManager() {
    *alive_ = false;
}

void IAPManager::Initialize() {
    // A second call does nothing while the store is ready or starting. After a failed start
    // isReady is false and isInitializing is cleared, so another call builds a fresh module and
    // tries again.
    if ((iapModule && isReady) || isInitializing)
        return;
    LoadPendingGrants();
    isInitializing = true;
    iapModule = moduleFactory_();
    iapModule->handlerLog = [](bool isError, const std::string& message) {
        if (isError)
            IapLog().LogError(message);
        else
            IapLog().Log(message);
    };
    std::weak_ptr<bool> alive = alive_;
    // Set before the module starts, so that a purchase delivered again during startup already has
    // a receiver.
    iapModule->handlerRedelivered = [this, alive](const platform::IAPSuccessResult& result) {
        if (!alive.expired())
            OnRedelivered(result);
    };
    iapModule->Initialize([this, alive](bool result) {
        if (!alive.expired())
            OnInitializeResult(result);
    });
}

void IAPManager::OnInitializeResult(bool result) {
    isInitializing = false;
    IapLog().Log(std::string("IAPManager init result : ") + (result ? "True" : "False"));
    isReady = result;
}

// Until a module exists, the product getters answer with stand-by values: "none" here, 0 for the
// number, an empty currency code and "Title".
std::string IAPManager::GetProductMoneyString(const std::string& idString) const {
    return iapModule ? iapModule->GetProductPriceString(idString) : "none";
}

double IAPManager::GetProductPrice(const std::string& idString) const {
    return iapModule ? iapModule->GetProductPrice(idString) : 0;
}

std::string IAPManager::GetProductCurrencyCode(const std::string& idString) const {
    return iapModule ? iapModule->GetProductCurrencyCode(idString) : std::string();
}

std::string IAPManager::GetProductTitle(const std::string& idString) const {
    return iapModule ? iapModule->GetProductTitle(idString) : "Title";
}

std::string IAPManager::GetProductCurrencySymbol(const std::string& idString) {
    // The first symbol found is kept for the whole manager, so later calls ignore idString. A
    // failed lookup is not kept, and the next call tries again.
    if (!currencySymbol.empty())
        return currencySymbol;
    if (!iapModule)
        return {};
    std::string symbol;
    if (TryGetCurrencySymbol(iapModule->GetProductCurrencyCode(idString), symbol))
        currencySymbol = symbol;
    return symbol;
}

// The match is exact and case-sensitive: "KRW" is found, "krw" is not. On failure the symbol is
// emptied, so no earlier text is left in it.
bool IAPManager::TryGetCurrencySymbol(const std::string& ISOCurrencySymbol, std::string& symbol) {
    // The currencies of the regions the game is sold in, with the symbol their region shows.
    static const std::pair<const char*, const char*> kSymbols[] = {
        {"USD", "$"},      {"EUR", "\u20ac"},  {"GBP", "\u00a3"}, {"JPY", "\u00a5"}, {"KRW", "\u20a9"},
        {"CNY", "\u00a5"}, {"INR", "\u20b9"},  {"RUB", "\u20bd"}, {"BRL", "R$"},     {"CAD", "$"},
        {"AUD", "$"},      {"MXN", "$"},       {"CHF", "CHF"},    {"SEK", "kr"},     {"NOK", "kr"},
        {"DKK", "kr."},    {"PLN", "z\u0142"}, {"TRY", "\u20ba"}, {"TWD", "NT$"},    {"HKD", "HK$"},
        {"SGD", "$"},      {"THB", "\u0e3f"},  {"IDR", "Rp"},     {"PHP", "\u20b1"}, {"VND", "\u20ab"},
    };
    for (const auto& [code, sign] : kSymbols)
        if (ISOCurrencySymbol == code) {
            symbol = sign;
            return true;
        }
    symbol.clear();
    return false;
}

// False means the purchase did not start, and neither callback will be called. True means the
// store has the request and the outcome comes through one of them.
bool IAPManager::PurchaseItem(const std::string& productID, SuccessCallback onSuccess, FailCallback onFail) {
    if (!iapModule || !isReady) {
        IapLog().LogError("PurchaseItem " + productID + " refused: the store is not ready");
        return false;
    }
    if (inProgress_) {
        IapLog().LogError("PurchaseItem " + productID + " refused: another purchase is in progress");
        return false;
    }
    // The flag and both callbacks are in place before the module is called, so an answer that
    // comes back at once finds them ready.
    inProgress_ = true;
    Step(productID, IAP_PURCHASE_STEP::IAP_REQUEST);
    OnIapSuccessed = std::move(onSuccess);
    OnIapFailed = std::move(onFail);
    iapModule->SetAccountId(DataManager::GetTVUID());
    std::weak_ptr<bool> alive = alive_;
    iapModule->PurchaseItem(
        productID,
        [this, alive](const platform::IAPSuccessResult& result) {
            if (!alive.expired())
                OnPurchaseItemSuccess(result);
        },
        [this, alive, productID](const platform::IAPFailResult& result) {
            if (!alive.expired())
                OnPurchaseItemFail(productID, result);
        });
    return true;
}

void IAPManager::OnPurchaseItemSuccess(const platform::IAPSuccessResult& result) {
    Step(result.GetProductID(), IAP_PURCHASE_STEP::IAP_SUCCES);
    // Taken out of the member before it is called, because the callback may start another
    // purchase, which stores its own callbacks in the same members.
    auto callback = std::move(OnIapSuccessed);
    OnIapFailed = nullptr;
    // A plain PurchaseItem ends here and frees the manager before its callback runs. Under
    // BuyProduct confirming_ is set, and the manager stays busy until the server's answer has been
    // handled.
    if (!confirming_)
        inProgress_ = false;
    if (callback)
        callback(result);
}

void IAPManager::OnPurchaseItemFail(const std::string& id, const platform::IAPFailResult& result) {
    Step(id, IAP_PURCHASE_STEP::IAP_FAIL);
    // A deferred payment ends the attempt like other failures: the flags are cleared and the fail
    // callback runs. Only the extra log line differs.
    if (result.GetReason() == "PaymentPending")
        IapLog().Log("Purchase deferred: " + id);
    auto callback = std::move(OnIapFailed);
    OnIapSuccessed = nullptr;
    inProgress_ = false;
    confirming_ = false;
    if (callback)
        callback(result);
}

void IAPManager::OnTransactionsRestored(bool) {
    IapLog().Log("Transactions restored.");
}

bool IAPManager::BuyProduct(const std::string& productID, Enum_PurchaseType purchaseType,
                            OutcomeCallback onDone) {
    // Checked here so that confirming_ is not raised for a purchase PurchaseItem would refuse.
    // When this returns false, onDone is not called.
    if (inProgress_ || !iapModule || !isReady)
        return PurchaseItem(productID, nullptr, nullptr);  // logs why, answers false
    // Shared because the success and the fail callback both need the same function, and one of
    // them will use it.
    auto done = std::make_shared<OutcomeCallback>(std::move(onDone));
    std::weak_ptr<bool> alive = alive_;
    // Raised before the purchase starts, since OnPurchaseItemSuccess reads it to decide whether
    // the manager is free again.
    confirming_ = true;
    return PurchaseItem(
        productID,
        [this, alive, productID, purchaseType, done](const platform::IAPSuccessResult& result) {
            Confirm(productID, purchaseType, result.GetOrderId(), result.GetReceipt(),
                    [this, alive, done](const PurchaseOutcome& outcome) {
                        if (!alive.expired()) {
                            // Both flags drop before the caller hears the outcome, so it can begin
                            // the next purchase from inside its callback. The caller is told even
                            // if the manager has gone by then.
                            inProgress_ = false;
                            confirming_ = false;
                        }
                        if (*done)
                            (*done)(outcome);
                    });
        },
        [productID, purchaseType, done](const platform::IAPFailResult& result) {
            PurchaseOutcome outcome;
            outcome.status = PurchaseStatus::StoreFailed;
            outcome.productID = productID;
            outcome.purchaseType = purchaseType;
            outcome.failReason = result.GetReason();
            if (*done)
                (*done)(outcome);
        });
}

// Sends the receipt and turns the reply into one PurchaseOutcome, passed to onDone on all paths. A
// kept request gives Undelivered, an error or an empty reply gives Refused, and a real answer
// gives Granted or Refused. Only a real answer closes the order with the store.
void IAPManager::Confirm(const std::string& productID, Enum_PurchaseType purchaseType,
                         const std::string& orderId, const std::string& receipt, OutcomeCallback onDone) {
    Step(productID, IAP_PURCHASE_STEP::PURCHASE_REQUEST);
    std::weak_ptr<bool> alive = alive_;
    NetworkMessageFunctions::Net_Purchase_Confirm(
        productID, purchaseType, receipt,
        [this, alive, productID, purchaseType, orderId, onDone = std::move(onDone)](
            NetDelivery delivery, const std::optional<Net_Purchase_HardCurrencyResult>& reply) {
            PurchaseOutcome outcome;
            outcome.productID = productID;
            outcome.purchaseType = purchaseType;
            outcome.orderId = orderId;
            // Taken once when the reply arrives. With the manager gone the outcome is still
            // reported, but its lists, the player's balances and the store are left alone.
            const bool live = !alive.expired();
            if (delivery == NetDelivery::Kept) {
                // Paid, and the server has not heard of it: the store keeps the purchase and the
                // device keeps a pending grant, both until the server's answer arrives.
                outcome.status = PurchaseStatus::Undelivered;
                // The pair tells this case apart: isSuccess is true because the payment went
                // through, while result is false because the server has not answered.
                outcome.result = false;
                outcome.isSuccess = true;
                if (live)
                    AddPendingGrant({orderId, productID, VexaFramework::Network::ToString(purchaseType)});
            } else if (delivery == NetDelivery::Refused || !reply) {
                // An error answer: nothing is granted, and the store keeps the purchase so that
                // the next start confirms it again.
                outcome.status = PurchaseStatus::Refused;
                outcome.failReason = "server_error";
            } else {
                outcome.result = reply->result;
                // All three must hold. A reply with result true but isSuccess false in its data is
                // a refusal, and its reason is taken from the data; with no data the reason is the
                // plain word "refused".
                outcome.isSuccess = reply->result && reply->data && reply->data->isSuccess;
                if (outcome.isSuccess) {
                    outcome.status = PurchaseStatus::Granted;
                    outcome.granted = reply->data->granted;
                    if (live) {
                        // Adopt needs the applied orders from the file, or an order granted in an
                        // earlier run would look new. The call costs nothing when they are already
                        // loaded.
                        LoadPendingGrants();
                        Adopt(*reply->data, orderId, appliedOrders_);
                    }
                    Step(productID, IAP_PURCHASE_STEP::PURCHASE_SUCCESS);
                } else {
                    outcome.status = PurchaseStatus::Refused;
                    outcome.failReason = reply->data ? reply->data->refusal : "refused";
                    IapLog().LogError("purchase " + productID +
                                      " refused by the server: " + outcome.failReason);
                }
                // The server has stored its answer for this order: the store may finish it.
                if (live) {
                    // The file is written before the store is told to finish. If the app stops
                    // between the two, the applied order is already recorded, and a repeated
                    // answer for it adds nothing twice.
                    RemovePendingGrant(orderId);
                    if (iapModule)
                        iapModule->ConfirmPendingPurchase(orderId);
                }
            }
            if (onDone)
                onDone(outcome);
        });
}

// Queues an order once, however often the store reports it. Before login it waits with sent false;
// after login it goes to the server straight away.
void IAPManager::OnRedelivered(const platform::IAPSuccessResult& result) {
    const std::string orderId = result.GetOrderId();
    auto known = std::find_if(redelivered_.begin(), redelivered_.end(),
                              [&](const Redelivered& r) { return r.orderId == orderId; });
    if (known != redelivered_.end())
        return;
    IapLog().Log("purchase delivered again: " + result.GetProductID());
    redelivered_.push_back({orderId, result.GetProductID(), result.GetReceipt(), false});
    if (loggedIn_)
        ConfirmRedeliveredPurchases();
}

void IAPManager::ConfirmRedeliveredPurchases() {
    // Remembered, so that orders delivered later in the session are confirmed from OnRedelivered
    // without another call from outside.
    loggedIn_ = true;
    for (auto& purchase : redelivered_) {
        if (purchase.sent)
            continue;
        // Marks the entry while its answer is on the way, so a further pass over the list does not
        // send it again.
        purchase.sent = true;
        // A product whose purchase type is not known is confirmed as a package.
        const auto type = PurchaseTypeOfProduct(purchase.productID).value_or(Enum_PurchaseType::package);
        std::weak_ptr<bool> alive = alive_;
        // This path leaves inProgress_ and confirming_ alone, so it neither waits for a purchase
        // the player is making nor blocks one. The order id is captured by value because the entry
        // it comes from is erased in the callback.
        Confirm(purchase.productID, type, purchase.orderId, purchase.receipt,
                [this, alive, orderId = purchase.orderId](const PurchaseOutcome& outcome) {
                    if (alive.expired())
                        return;
                    // Confirmed or refused: done with it. Undelivered or an error: the store
                    // delivers it again at the next start.
                    std::erase_if(redelivered_, [&](const Redelivered& r) { return r.orderId == orderId; });
                });
    }
}

// Loads first, because saving writes the lists in memory over the whole file. An order already
// listed is left as it is, and nothing is written.
void IAPManager::AddPendingGrant(const PendingGrant& grant) {
    LoadPendingGrants();
    auto known = std::find_if(pendingGrants_.begin(), pendingGrants_.end(),
                              [&](const PendingGrant& g) { return g.orderId == grant.orderId; });
    if (known != pendingGrants_.end())
        return;
    pendingGrants_.push_back(grant);
    SavePendingGrants();
}

void IAPManager::RemovePendingGrant(const std::string& orderId) {
    LoadPendingGrants();
    std::erase_if(pendingGrants_, [&](const PendingGrant& g) { return g.orderId == orderId; });
    // Saves even if no pending entry matched. For a purchase confirmed at the first try this is
    // the write that puts the order Adopt just added to appliedOrders_ on disk.
    SavePendingGrants();
}

// Reads the file once per manager. The flag is set before reading, so a missing or unreadable file
// also counts as loaded and the lists start without its entries.
void IAPManager::LoadPendingGrants() {
    if (pendingLoaded_)
        return;
    pendingLoaded_ = true;
    pendingGrants_.clear();
    auto text = engine::Assets::ReadText(engine::Assets::PersistentDataPath() / kGrantsFile);
    if (!text)
        return;
    auto value = engine::Json::ParseValue(text.value());
    if (!value || !value.value().is_object()) {
        IapLog().LogError(std::string(kGrantsFile) + " is unreadable; starting with no pending grants");
        return;
    }
    const auto& root = value.value();
    // The two lists are read independently, so a missing "pending" does not stop "applied" from
    // loading. A row without a text orderId is skipped, since orders are matched by that id; a
    // missing product or type becomes an empty string.
    if (auto it = root.find("pending"); it != root.end() && it->is_array())
        for (const auto& row : *it)
            if (row.is_object() && row.contains("orderId") && row["orderId"].is_string())
                pendingGrants_.push_back({row["orderId"].get<std::string>(),
                                          row.value("productID", std::string()),
                                          row.value("purchase_type", std::string())});
    if (auto it = root.find("applied"); it != root.end() && it->is_array())
        for (const auto& row : *it)
            if (row.is_string() && std::find(appliedOrders_.begin(), appliedOrders_.end(),
                                             row.get<std::string>()) == appliedOrders_.end())
                appliedOrders_.push_back(row.get<std::string>());
}

// Rewrites the whole file from both lists, so callers must have loaded them first. A failed write
// is logged and the lists in memory stay in force, to be written again at the next save.
void IAPManager::SavePendingGrants() const {
    nlohmann::ordered_json root = {{"pending", nlohmann::ordered_json::array()},
                                   {"applied", nlohmann::ordered_json::array()}};
    for (const auto& g : pendingGrants_)
        root["pending"].push_back(
            {{"orderId", g.orderId}, {"productID", g.productID}, {"purchase_type", g.purchase_type}});
    for (const auto& order : appliedOrders_) root["applied"].push_back(order);
    auto written = engine::Assets::WriteTextAtomic(engine::Assets::PersistentDataPath() / kGrantsFile,
                                                   engine::Json::Dump(root, 1));
    if (!written)
        IapLog().LogError(std::string(kGrantsFile) + " not written: " + written.error());
}
