/*
 * Runs the offer wall from connection to payout. Update connects once a provider and a key are
 * present, a successful connection requests the content, and ShowOfferWall opens it when it is
 * ready. After a wall that was really shown is dismissed, a timer leads to a balance request,
 * whose answer goes to the server through the context; SpendOfferWall later settles it with the
 * provider. Provider callbacks hold a weak reference, so an answer that comes after the manager is
 * gone is dropped.
 */
#include "services/offerwall/TapJoyManager.h"

#include "engine/reactive/Observable.h"
#include "framework/services/Settings.h"
#include "framework/util/TypeName.h"

void TapJoyManager::SetProvider(std::unique_ptr<platform::OfferwallStandIn> provider) {
    provider_ = std::move(provider);
    // Clearing both flags lets the next Update connect the new provider.
    started_ = false;
    connecting_ = false;
}

void TapJoyManager::Init() {
    myLog.Log("TapJoy Init");
    // Nothing connects here. While the key is empty, Update returns early on every frame.
    SDK_KEY = VexaFramework::Settings::GetText(SdkKeySetting, "NESTWELL_OFFERWALL_SDK_KEY").value_or("");
}

void TapJoyManager::OnEnable() {
    myLog.Log(VexaFramework::TypeFullName<TapJoyManager>() + " OnEnable");
}

void TapJoyManager::OnDisable() {
    myLog.Log(VexaFramework::TypeFullName<TapJoyManager>() + " Disable");
}

void TapJoyManager::Update() {
    // The first frame after the service was made (and after a new provider) connects.
    if (started_ || !provider_ || SDK_KEY.empty())
        return;
    // Set before the attempt, so Update tries once per provider whatever the outcome.
    started_ = true;
    myLog.Log("TapJoy call is registered");
    OnConnect();
}

void TapJoyManager::OnConnect() {
    if (!provider_ || provider_->IsConnected() || connecting_)
        return;
    // Set before Connect, so that an answer delivered inside the call still leaves the flag false.
    connecting_ = true;
    engine::WeakRef<TapJoyManager> self(this);
    provider_->Connect(SDK_KEY, [self](bool ok) {
        TapJoyManager* manager = self.Get();
        if (!manager)
            return;
        manager->connecting_ = false;
        if (ok)
            manager->OnConnectSuccess();
        else
            manager->OnConnectFailure();
    });
}

void TapJoyManager::OnConnectSuccess() {
    myLog.Log("Tapjoy ConnectSuccess");
    RequestContent();
}

void TapJoyManager::OnConnectFailure() {
    // No retry: the wall stays unavailable for this run.
    myLog.LogError("Tapjoy Connected Fail");
}

void TapJoyManager::RequestContent() {
    if (!provider_)
        return;
    engine::WeakRef<TapJoyManager> self(this);
    provider_->RequestContent(OFFER_WALL_NAME, [self](bool ready) {
        if (TapJoyManager* manager = self.Get())
            manager->myLog.Log(std::string(OFFER_WALL_NAME) + (ready ? " content ready" : " request failed"));
    });
}

void TapJoyManager::ShowOfferWall() {
    if (!provider_ || !provider_->IsContentReady()) {
        myLog.Log("컨텐츠가 준비 되지 않았습니다.");
        // This call shows nothing; it only asks for the content again, so that a later call can
        // succeed.
        RequestContent();
        return;
    }
    myLog.Log("컨텐츠 준비 완료. ShowCotent().");
    // Cleared for each opening, so that OnContentDismissed can tell whether this one reached the
    // screen.
    isContentShow = false;
    // The id is set before the balance is asked for and the wall opens, since the payouts name the
    // player.
    if (context_.playerId)
        provider_->SetUserId(context_.playerId());
    // A balance left over from an unfinished payout is paid as the wall opens.
    AskBalance();
    engine::WeakRef<TapJoyManager> self(this);
    provider_->ShowContent(
        [self] {
            if (TapJoyManager* manager = self.Get())
                manager->OnContentShown();
        },
        [self] {
            if (TapJoyManager* manager = self.Get())
                manager->OnContentDismissed();
        });
}

void TapJoyManager::OnContentShown() {
    isContentShow = true;
    myLog.Log(std::string(OFFER_WALL_NAME) + " content shown");
}

void TapJoyManager::OnContentDismissed() {
    myLog.Log(std::string(OFFER_WALL_NAME) + " content dismissed");
    // Requested even when nothing was shown, because the next opening needs loaded content.
    RequestContent();
    if (!isContentShow)
        return;
    // The blocker stays up through the 3.5 second wait and until a balance answer arrives.
    if (context_.showLoadingBlocker)
        context_.showLoadingBlocker();
    waitingForBalance_ = true;
    engine::WeakRef<TapJoyManager> self(this);
    engine::Observable::Timer(BalanceWaitSeconds)
        .Subscribe([self](int64_t) {
            if (TapJoyManager* manager = self.Get())
                manager->AskBalance();
        })
        .AddTo(this);
}

void TapJoyManager::AskBalance() {
    if (!provider_)
        return;
    engine::WeakRef<TapJoyManager> self(this);
    provider_->GetCurrencyBalance([self](const std::string& name, int32_t balance,
                                         std::vector<platform::OfferwallTransaction> transactions) {
        if (TapJoyManager* manager = self.Get())
            manager->HandleGetCurrencyBalanceResponse(name, balance, std::move(transactions));
    });
}

void TapJoyManager::HandleGetCurrencyBalanceResponse(
    const std::string& currencyName, int32_t balance,
    std::vector<platform::OfferwallTransaction> transactions) {
    myLog.Log("currency : " + currencyName + ", balance : " + std::to_string(balance));
    // This comes before the balance test, so a balance of 0 also lifts the blocker. The flag keeps
    // an answer to the request made at opening from closing a blocker when no wait is on.
    if (waitingForBalance_) {
        waitingForBalance_ = false;
        if (context_.closeLoadingBlocker)
            context_.closeLoadingBlocker();
    }
    // A balance of 0 sends and reports nothing; a balance of 120 is sent as 120 together with its
    // signed transactions.
    if (balance < 1)
        return;
    if (context_.sendReward)
        context_.sendReward(balance, std::move(transactions));
    // Reported as soon as the message is handed over; the server's settlement comes later, through
    // SpendOfferWall.
    if (context_.reportCompleted)
        context_.reportCompleted();
}

void TapJoyManager::SpendOfferWall(int32_t value, const std::vector<std::string>& settled) {
    if (!provider_)
        return;
    myLog.Log("spend offer wall currency : " + std::to_string(value));
    engine::WeakRef<TapJoyManager> self(this);
    // The settled ids alone decide what is spent; `value` is only logged.
    provider_->SpendCurrency(settled, [self](bool ok, int32_t balance) {
        if (TapJoyManager* manager = self.Get())
            manager->myLog.Log(std::string(ok ? "spend response" : "spend failure") +
                               ", balance : " + std::to_string(balance));
    });
}
