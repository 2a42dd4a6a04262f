#pragma once
// The offer wall provider's stand-in: a few offers of outside advertisers the player completes,
// a virtual-currency balance the provider keeps for the player, and the payout record the
// provider would send the game server for each completed offer.
//
// Each completed offer becomes one transaction with its signed callback: `data` is the JSON text
// {"transactionId", "player", "currency", "offerId", "time"} and `signature` its HMAC-SHA256 in
// hex under the key the provider shares with the game server (a setting outside the source,
// never logged). The balance is the sum of the transactions not yet spent; they are kept in a
// file of the data folder, so a balance left unpaid is still there at the next start.
//
// Every answer comes on a later frame. In the window the wall is a dialog listing the offers,
// each with "Complete", and "Close"; headless (and in tests) `completeOnShow` names the offers
// the player completes each time the wall is shown, after which it closes by itself.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Disposable.h"

namespace platform {

struct OfferwallOffer {
    std::string id;
    std::string title;
    int32_t currency = 0;
};

struct OfferwallTransaction {
    std::string transactionId;
    int32_t currency = 0;
    std::string data;
    std::string signature;
};

class OfferwallStandIn {
public:
    static constexpr const char* CurrencyName = "Jewel";
    static constexpr int ConnectFailedError = -1;

    struct Config {
        std::filesystem::path stateFile;
        std::string callbackKey;
        bool window = false;
        // Offer indices the player completes at each show (headless and tests).
        std::vector<int> completeOnShow;
        // Connecting fails (the SDK key is refused).
        bool failConnect = false;
        // Spends fail: the balance stays (tests of the payout that must not pay twice).
        bool failSpend = false;
    };

    explicit OfferwallStandIn(Config config);
    ~OfferwallStandIn();

    static std::vector<OfferwallOffer> DefaultOffers();
    const std::vector<OfferwallOffer>& offers() const { return offers_; }

    // The player the provider pays (the game server's player id); set before the wall is shown.
    void SetUserId(std::string player) { player_ = std::move(player); }

    void Connect(const std::string& sdkKey, std::function<void(bool ok)> done);
    bool IsConnected() const { return connected_; }
    void RequestContent(const std::string& placement, std::function<void(bool ready)> done);
    bool IsContentReady() const { return contentReady_; }
    // Shows the wall; `onShown` on the next frame, `onDismissed` when the player closes it.
    void ShowContent(std::function<void()> onShown, std::function<void()> onDismissed);
    // The balance and the transactions that make it up.
    void GetCurrencyBalance(
        std::function<void(const std::string& currency, int32_t balance, std::vector<OfferwallTransaction>)>
            done);
    // Spends the named transactions from the balance (those it still holds); answers the
    // balance afterwards, or false and the balance unchanged when the spend fails.
    void SpendCurrency(const std::vector<std::string>& transactionIds,
                       std::function<void(bool ok, int32_t balance)> done);
    // The player finished offer `index`: a new transaction and its signed callback.
    bool CompleteOffer(size_t index);

    int32_t balance() const;
    const std::vector<OfferwallTransaction>& pending() const { return pending_; }
    bool wallOpen() const { return wallOpen_; }
    // Closes the wall as the player would (the window's "Close").
    void Dismiss();

private:
    void Later(std::function<void()> fn);
    void Load();
    void Save() const;

    Config config_;
    std::vector<OfferwallOffer> offers_;
    std::vector<OfferwallTransaction> pending_;
    std::string player_;
    bool connected_ = false;
    bool contentReady_ = false;
    bool wallOpen_ = false;
    std::function<void()> onDismissed_;
    engine::CompositeDisposable timers_;
};

}  // namespace platform
