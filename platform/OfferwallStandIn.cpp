/*
 * Plays an offer wall: the caller connects, requests content, shows the wall, then reads and
 * spends the balance. Each completed offer adds a signed transaction to pending_, which is the
 * sole source of the balance and is saved after every change. Callbacks to the caller run from
 * one-frame timers set by Later, except that Dismiss calls onDismissed directly. connected_ gates
 * contentReady_, which in turn gates ShowContent.
 */
#include "platform/OfferwallStandIn.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/io/Hmac.h"
#include "engine/reactive/Observable.h"
#include "platform/StandInDialog.h"

namespace platform {

OfferwallStandIn::OfferwallStandIn(Config config) : config_(std::move(config)), offers_(DefaultOffers()) {
    Load();
}

// The dialog's buttons capture this, so an open wall is closed before the object goes. onDismissed
// is not called on this path.
OfferwallStandIn::~OfferwallStandIn() {
    if (wallOpen_)
        StandInDialog::Close();
}

std::vector<OfferwallOffer> OfferwallStandIn::DefaultOffers() {
    return {{"offer_install_bloom_garden", "Install Bloom Garden and open it", 25},
            {"offer_survey_home", "Answer a short survey about homes", 5},
            {"offer_reach_level_12", "Reach level 12 in Tidepool Cafe", 120}};
}

// The subscription is collected in timers_, a member, because the callbacks passed here capture
// this.
void OfferwallStandIn::Later(std::function<void()> fn) {
    engine::Observable::TimerFrame(1).Subscribe([fn = std::move(fn)](int64_t) { fn(); }).AddTo(timers_);
}

void OfferwallStandIn::Connect(const std::string& sdkKey, std::function<void(bool)> done) {
    // The result is fixed at the call, but connected_ changes a frame later. A refused attempt
    // also ends an earlier connection.
    const bool ok = !config_.failConnect && !sdkKey.empty();
    Later([this, ok, done = std::move(done)] {
        connected_ = ok;
        if (done)
            done(ok);
    });
}

void OfferwallStandIn::RequestContent(const std::string&, std::function<void(bool)> done) {
    Later([this, done = std::move(done)] {
        // The connection is looked at when the timer fires, not when the request is made.
        contentReady_ = connected_;
        if (done)
            done(contentReady_);
    });
}

void OfferwallStandIn::ShowContent(std::function<void()> onShown, std::function<void()> onDismissed) {
    // Without ready content neither callback is kept or called.
    if (!contentReady_)
        return;
    // One request serves one showing; the next needs a new RequestContent.
    contentReady_ = false;
    wallOpen_ = true;
    onDismissed_ = std::move(onDismissed);
    Later([this, onShown = std::move(onShown)] {
        if (onShown)
            onShown();
        // Without a window the offers complete in this frame and the wall closes in a later one,
        // so their transactions are already pending when onDismissed runs.
        if (!config_.window) {
            // Negative indices are skipped before the cast to size_t; those past the end are
            // turned away by CompleteOffer.
            for (int index : config_.completeOnShow)
                if (index >= 0)
                    CompleteOffer(static_cast<size_t>(index));
            Later([this] { Dismiss(); });
            return;
        }
        std::vector<std::string> lines;
        std::vector<StandInDialogButton> buttons;
        for (size_t i = 0; i < offers_.size(); ++i) {
            lines.push_back(offers_[i].title + "  (+" + std::to_string(offers_[i].currency) + ")");
            buttons.push_back({"Complete" + std::to_string(i), "Complete",
                               engine::Color(0.20f, 0.55f, 0.30f, 1), [this, i] { CompleteOffer(i); },
                               static_cast<int>(i)});
        }
        buttons.push_back({"Close", "Close", engine::Color(0.35f, 0.35f, 0.40f, 1), [this] { Dismiss(); }});
        StandInDialog::Show("OfferwallStandIn", "Offers (earn Jewels)", lines, std::move(buttons), false);
    });
}

void OfferwallStandIn::Dismiss() {
    if (!wallOpen_)
        return;
    // Cleared before anything else runs, so a nested or repeated Dismiss returns at once and
    // onDismissed is called once per showing.
    wallOpen_ = false;
    StandInDialog::Close();
    // Moved out before the call, so the callback may show the wall again and store a new
    // onDismissed_ without replacing the function that is running.
    if (auto done = std::move(onDismissed_))
        done();
}

bool OfferwallStandIn::CompleteOffer(size_t index) {
    // Without a key the callback cannot be signed, so no transaction is made.
    if (index >= offers_.size() || config_.callbackKey.empty())
        return false;
    auto id = engine::Hmac::RandomHex(12);
    if (!id)
        return false;
    const OfferwallOffer& offer = offers_[index];
    nlohmann::ordered_json record = {{"transactionId", "tx-" + id.value()},
                                     {"player", player_},
                                     {"currency", offer.currency},
                                     {"offerId", offer.id},
                                     {"time", static_cast<int64_t>(std::time(nullptr))}};
    OfferwallTransaction transaction;
    transaction.transactionId = "tx-" + id.value();
    transaction.currency = offer.currency;
    transaction.data = record.dump();
    // The signature covers the exact bytes of data. The text must be stored and passed on
    // unchanged, as writing the JSON anew with other spacing or key order would no longer match.
    transaction.signature = engine::Hmac::Sha256Hex(config_.callbackKey, transaction.data);
    pending_.push_back(std::move(transaction));
    Save();
    return true;
}

int32_t OfferwallStandIn::balance() const {
    // Summed in 64 bits and then capped at INT32_MAX, so a large total doesn't wrap. Pending
    // payouts of 25, 5 and 120 give 150.
    int64_t sum = 0;
    for (const OfferwallTransaction& transaction : pending_) sum += transaction.currency;
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

void OfferwallStandIn::GetCurrencyBalance(
    std::function<void(const std::string&, int32_t, std::vector<OfferwallTransaction>)> done) {
    Later([this, done = std::move(done)] {
        // The balance and the list are taken in the same step, so they agree; the receiver gets
        // its own copy of the list.
        if (done)
            done(CurrencyName, balance(), pending_);
    });
}

void OfferwallStandIn::SpendCurrency(const std::vector<std::string>& transactionIds,
                                     std::function<void(bool, int32_t)> done) {
    Later([this, transactionIds, done = std::move(done)] {
        // A failed spend leaves pending_ and the file as they were, so the same ids can be sent
        // again.
        if (config_.failSpend) {
            if (done)
                done(false, balance());
            return;
        }
        // Ids no longer pending are ignored and the answer is still true, so repeating a spend
        // changes nothing. With 25, 5 and 120 pending, spending the last leaves 30.
        std::erase_if(pending_, [&](const OfferwallTransaction& transaction) {
            return std::find(transactionIds.begin(), transactionIds.end(), transaction.transactionId) !=
                   transactionIds.end();
        });
        Save();
        if (done)
            done(true, balance());
    });
}

void OfferwallStandIn::Load() {
    pending_.clear();
    if (config_.stateFile.empty())
        return;
    std::ifstream in(config_.stateFile);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    // Malformed text gives a discarded value instead of an exception; it is not an object, so the
    // check below leaves pending_ empty.
    auto state = nlohmann::json::parse(text.str(), nullptr, false);
    if (!state.is_object() || !state.contains("pending") || !state["pending"].is_array())
        return;
    for (const auto& entry : state["pending"]) {
        if (!entry.is_object())
            continue;
        OfferwallTransaction transaction;
        transaction.transactionId = entry.value("transactionId", "");
        transaction.currency = entry.value("currency", 0);
        transaction.data = entry.value("data", "");
        transaction.signature = entry.value("signature", "");
        // SpendCurrency names transactions by id, so an entry without one could not be removed and
        // is dropped.
        if (!transaction.transactionId.empty())
            pending_.push_back(std::move(transaction));
    }
}

void OfferwallStandIn::Save() const {
    if (config_.stateFile.empty())
        return;
    nlohmann::json list = nlohmann::json::array();
    for (const OfferwallTransaction& transaction : pending_)
        list.push_back({{"transactionId", transaction.transactionId},
                        {"currency", transaction.currency},
                        {"data", transaction.data},
                        {"signature", transaction.signature}});
    std::error_code ec;
    std::filesystem::create_directories(config_.stateFile.parent_path(), ec);
    // The new text goes to a neighbouring file first, so the state file is not truncated while it
    // is being written.
    const std::filesystem::path temporary = config_.stateFile.string() + ".tmp";
    {
        // The inner block closes the stream, which flushes it before the rename.
        std::ofstream out(temporary, std::ios::trunc);
        out << nlohmann::json{{"pending", list}}.dump(1);
    }
    std::filesystem::rename(temporary, config_.stateFile, ec);
}

}  // namespace platform
