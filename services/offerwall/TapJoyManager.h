#pragma once
// The offer wall: a single-instance service kept across scenes that connects to the offer-wall
// provider, keeps its placement loaded, shows it, and after the player closes it turns the
// provider's balance into jewels through the game server, then spends from the provider what the
// server settled.
//
// What the server pays is what the provider signed: the balance goes with its signed payouts
// (one per completed offer), the server pays each transaction once, and the provider spends the
// transactions the server names as settled. A spend that fails leaves them in the balance; the
// next balance sends them again and the server, having paid them, pays nothing more.
//
//   TapJoyManager::Instance()->Init();          // at start-up, before the first scene
//   TapJoyManager::Instance()->ShowOfferWall();  // the store's entries and the suggestion
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/Singleton.h"
#include "framework/services/TLog.h"
#include "platform/OfferwallStandIn.h"
#include "services/offerwall/OfferwallPopups.h"

class TapJoyManager : public Singleton<TapJoyManager> {
public:
    static constexpr const char* OFFER_WALL_NAME = "PlumvaneAOfferwall";
    static constexpr const char* SdkKeySetting = "offerwall.sdkKey";
    // Seconds after the wall closed before the balance is asked for.
    static constexpr float BalanceWaitSeconds = 3.5f;

    // What the service reaches outside itself; start-up installs it (tests their own).
    struct Context {
        std::function<void()> showLoadingBlocker;
        std::function<void()> closeLoadingBlocker;
        // The reward message (on the encrypted road) with the balance and its signed payouts.
        std::function<void(int32_t currency, std::vector<platform::OfferwallTransaction>)> sendReward;
        // The player's server id, which the provider's payouts name.
        std::function<std::string()> playerId;
        std::function<void()> reportCompleted;
    };

    void SetProvider(std::unique_ptr<platform::OfferwallStandIn> provider);
    platform::OfferwallStandIn* provider() const { return provider_.get(); }
    void SetContext(Context context) { context_ = std::move(context); }

    // Logs "TapJoy Init", takes the SDK key and connects (once a provider is there).
    void Init();
    bool IsConnect() const { return provider_ && provider_->IsConnected(); }
    void OnConnect();
    void ShowOfferWall();
    // Spends the settled transactions behind `value` units from the provider's balance.
    void SpendOfferWall(int32_t value, const std::vector<std::string>& settled);
    void OnClickSpend() {}

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The balance answer: pays the balance through the server when it is 1 or more.
    void HandleGetCurrencyBalanceResponse(const std::string& currencyName, int32_t balance,
                                          std::vector<platform::OfferwallTransaction> transactions);

    std::string SDK_KEY;
    bool isContentShow = false;
    // What the offer wall's popups are opened with.
    OfferwallPopupContext popups;
    bool waitingForBalance() const { return waitingForBalance_; }

private:
    void OnConnectSuccess();
    void OnConnectFailure();
    void RequestContent();
    void OnContentShown();
    void OnContentDismissed();
    void AskBalance();

    std::unique_ptr<platform::OfferwallStandIn> provider_;
    Context context_;
    bool started_ = false;
    bool connecting_ = false;
    bool waitingForBalance_ = false;
    VexaFramework::TLog myLog{"TapJoyManager"};
};
