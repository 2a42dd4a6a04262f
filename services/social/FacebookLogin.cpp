/*
 * Runs the social login through a replaceable provider and passes its state to analytics and to
 * the network client. A login goes from FBLogin to AuthCallback and on to GetFbName; the caller
 * hears of success only after the name has been stored. InstallHooks connects the other services,
 * whose hooks look this service up at every call.
 */
#include "services/social/FacebookLogin.h"

#include "data/DataManager.h"
#include "data/defines/DefineValues.h"
#include "net/NetworkClient.h"
#include "services/AnalyticsService.h"

void FacebookLogin::FBLogin(std::function<void(bool)> onLoginCallback) {
    // Stored before the provider is asked, so the callback is in place even if the answer comes at
    // once.
    onLoginComplete = std::move(onLoginCallback);
    if (!provider_) {
        AuthCallback(false);
        return;
    }
    // The answer may come after this service is gone; the weak reference then drops it.
    engine::WeakRef<FacebookLogin> self(this);
    provider_->LogIn({"public_profile", "email"}, DefineValues::DeviceUniqueID(), [self](bool loggedIn) {
        if (FacebookLogin* login = self.Get())
            login->AuthCallback(loggedIn);
    });
}

void FacebookLogin::AuthCallback(bool loggedIn) {
    if (!loggedIn) {
        // The copy keeps the function alive while it runs: a callback that starts another login
        // replaces onLoginComplete.
        if (auto done = onLoginComplete)
            done(false);
        myLog.LogError("User cancelled login");
        return;
    }
    engine::WeakRef<FacebookLogin> self(this);
    GetFbName([self](const std::string& name) {
        FacebookLogin* login = self.Get();
        if (!login)
            return;
        DataManager::MyInfo().SetFBUserName(name);
        // Asks for the state again, so a logout during the name request is reported as false.
        if (auto done = login->onLoginComplete)
            done(login->IsLoggedIn());
    });
}

void FacebookLogin::GetFbName(std::function<void(const std::string&)> done) {
    if (!provider_) {
        done("");
        return;
    }
    // A failed name request still completes the login, with an empty name.
    provider_->RequestFirstName(
        [done = std::move(done)](std::optional<std::string> name) { done(name.value_or("")); });
}

void FacebookLogin::FBLogout() {
    if (provider_)
        provider_->LogOut();
    // Cleared even without a provider, so no earlier name stays in the player record.
    DataManager::MyInfo().SetFBUserName("");
}

std::optional<platform::SocialAccessToken> FacebookLogin::CurrentAccessToken() const {
    if (!provider_)
        return std::nullopt;
    return provider_->CurrentAccessToken();
}

// Call it once both services exist: one that is absent gets no hook here, though a missing client
// does not stop the analytics hook.
void FacebookLogin::InstallHooks() {
    if (AnalyticsService* analytics = AnalyticsService::Instance())
        analytics->socialLoggedIn = [] {
            FacebookLogin* login = FacebookLogin::Instance();
            return login && login->IsLoggedIn();
        };
    auto* client = VexaFramework::Network::NetworkClient::Instance();
    if (!client)
        return;
    client->messageHooks().socialAccessToken = []() -> std::optional<std::pair<std::string, std::string>> {
        FacebookLogin* login = FacebookLogin::Instance();
        std::optional<platform::SocialAccessToken> token = login ? login->CurrentAccessToken() : std::nullopt;
        if (!token)
            return std::nullopt;
        return std::make_pair(token->userId, token->token);
    };
    client->messageHooks().socialLoginAnswered = [](bool bound, const std::string& refusal) {
        if (FacebookLogin* login = FacebookLogin::Instance()) {
            login->serverBound = bound;
            login->serverRefusal = refusal;
            if (!refusal.empty())
                login->myLog.LogError("social login not bound by the server: " + refusal);
            // The login reply replaced the player record: its first name comes from the network again.
            if (login->IsLoggedIn())
                login->GetFbName([](const std::string& name) { DataManager::MyInfo().SetFBUserName(name); });
        }
    };
}
