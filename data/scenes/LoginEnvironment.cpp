/*
 * Fills the environment with answers that arrive synchronously, inside the request itself. The
 * scene hooks and facebookLogin stay empty, so users have to test them before a call.
 */
#include "data/scenes/LoginEnvironment.h"

LoginEnvironment LoginEnvironment::Offline() {
    LoginEnvironment env;
    env.isSyncingOfflineData = [] { return false; };
    env.startNetworkThread = [] {};
    // Version 0 makes the login scene skip its update popup.
    env.checkVersion = [](std::function<void(const LoginVersionAnswer&)> done) {
        done(LoginVersionAnswer{});
    };
    env.login = [](std::function<void(bool)> done, const std::string&, const std::string&, const std::string&,
                   const std::string&) { done(false); };
    env.episodeProgressInfo = [](std::function<void(bool)> done, int32_t) { done(false); };
    env.specialEpisodeProgressInfo = [](std::function<void(bool)> done) { done(false); };
    env.requestAdvertisingId = [](std::function<void(const std::string&, bool, const std::string&)> done) {
        done("", false, "offline");
    };
    return env;
}
