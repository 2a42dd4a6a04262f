/*
 * Holds one account and at most one token, and mirrors them to a JSON state file that is read in
 * the constructor and rewritten after a login or logout. LogIn parks its callback in pending_ and
 * waits a frame for the script or the dialog; both of these, and Answer too, end in Finish, which
 * makes the token, saves it and calls back. A set pending_ is what marks a login in progress. With
 * an empty stateFile everything stays in memory.
 */
#include "platform/SocialLoginStandIn.h"

#include <ctime>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/io/Hmac.h"
#include "engine/reactive/Observable.h"
#include "platform/StandInDialog.h"

namespace platform {

SocialLoginStandIn::SocialLoginStandIn(Config config) : config_(std::move(config)) {
    // Load has to run before the check below, so that an id already in the state file is kept.
    Load();
    if (accountId_.empty()) {
        // A numeric id, as the network gives out, made once for this device's account.
        auto random = engine::Hmac::RandomHex(6);
        uint64_t value = 0;
        if (random)
            value = std::stoull(random.value(), nullptr, 16);
        // The remainder is below 900000000000000, so the id has 15 digits whatever the random
        // value. If no random text was available, value is still 0 and the id is 100000000000000.
        accountId_ = std::to_string(100000000000000ull + value % 900000000000000ull);
        Save();
    }
}

SocialLoginStandIn::~SocialLoginStandIn() {
    // A waiting login may have its dialog open, with buttons that capture this. The waiting caller
    // is not called.
    if (pending_)
        StandInDialog::Close();
}

void SocialLoginStandIn::Later(std::function<void()> fn) {
    engine::Observable::TimerFrame(1).Subscribe([fn = std::move(fn)](int64_t) { fn(); }).AddTo(timers_);
}

void SocialLoginStandIn::LogIn(const std::vector<std::string>&, const std::string& deviceId,
                               std::function<void(bool)> done) {
    // A login started while another waits takes its place; the earlier caller hears nothing.
    pending_ = std::move(done);
    pendingDeviceId_ = deviceId;
    Later([this] {
        // Answer may already have settled the login during the wait. Likewise, of two headless
        // logins begun in one frame, the first timer answers the later caller and the second stops
        // here.
        if (!pending_)
            return;
        if (!config_.window) {
            Finish(config_.script == SocialLoginScript::Success);
            return;
        }
        StandInDialog::Show(
            "SocialLoginStandIn", "Log in with your social account",
            {"Nestwell asks for your public profile and e-mail.", "Continue as " + config_.firstName + "?"},
            {{"Cancel", "Cancel", engine::Color(0.35f, 0.35f, 0.40f, 1), [this] { Finish(false); }},
             {"Continue", "Continue", engine::Color(0.23f, 0.35f, 0.70f, 1), [this] { Finish(true); }}},
            true);
    });
}

void SocialLoginStandIn::Answer(bool accept) {
    if (!pending_)
        return;
    // The dialog goes first, so a callback that starts another login does not have its new dialog
    // closed.
    StandInDialog::Close();
    Finish(accept);
}

void SocialLoginStandIn::Finish(bool accept) {
    // pending_ is emptied before the callback runs, so a callback that calls LogIn again keeps the
    // one it has just stored. The explicit null is needed because a moved-from std::function may
    // still hold something.
    std::function<void(bool)> done = std::move(pending_);
    pending_ = nullptr;
    if (accept && !config_.tokenKey.empty()) {
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        nlohmann::ordered_json record = {{"socialId", accountId_}, {"firstName", config_.firstName},
                                         {"appId", config_.appId}, {"deviceId", pendingDeviceId_},
                                         {"issuedAt", now},        {"expiresAt", now + TokenSeconds}};
        // The signature covers this exact text, so it is dumped once and used for both parts. The
        // ordered JSON type keeps the fields in the order written above.
        const std::string data = record.dump();
        token_ = SocialAccessToken{accountId_, data + "." + engine::Hmac::Sha256Hex(config_.tokenKey, data),
                                   now + TokenSeconds};
        Save();
    }
    // A cancel reports false but leaves an earlier token alone, so IsLoggedIn can still be true
    // after it.
    if (done)
        done(accept && token_.has_value());
}

void SocialLoginStandIn::LogOut() {
    token_.reset();
    Save();
}

void SocialLoginStandIn::RequestFirstName(std::function<void(std::optional<std::string>)> done) {
    Later([this, done = std::move(done)] {
        // The token is examined when the answer is given, so a logout during the wait yields no
        // name.
        if (done)
            done(token_ ? std::optional<std::string>(config_.firstName) : std::nullopt);
    });
}

void SocialLoginStandIn::Load() {
    if (config_.stateFile.empty())
        return;
    std::ifstream in(config_.stateFile);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, damaged text parses to a discarded value, which is not an object
    // and so counts as no saved state.
    auto state = nlohmann::json::parse(text.str(), nullptr, false);
    if (!state.is_object())
        return;
    accountId_ = state.value("accountId", "");
    if (state.contains("token") && state["token"].is_object()) {
        const auto& token = state["token"];
        SocialAccessToken kept{token.value("userId", ""), token.value("token", ""),
                               token.value("expiresAt", int64_t{0})};
        // An expired token is dropped here while the account id is kept. Expiry is not checked
        // again after loading.
        if (!kept.token.empty() && kept.expiresAt > static_cast<int64_t>(std::time(nullptr)))
            token_ = kept;
    }
}

void SocialLoginStandIn::Save() const {
    if (config_.stateFile.empty())
        return;
    nlohmann::json state = {{"accountId", accountId_}};
    if (token_)
        state["token"] = {
            {"userId", token_->userId}, {"token", token_->token}, {"expiresAt", token_->expiresAt}};
    // The error code overloads keep a file system failure from throwing.
    std::error_code ec;
    std::filesystem::create_directories(config_.stateFile.parent_path(), ec);
    // The text goes to a neighbouring file that is then renamed over the real one, so a write cut
    // short leaves the old state in place. The inner scope closes the stream before the rename.
    const std::filesystem::path temporary = config_.stateFile.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << state.dump(1);
    }
    std::filesystem::rename(temporary, config_.stateFile, ec);
}

}  // namespace platform
