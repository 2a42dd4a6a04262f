/*
 * Connects the login scenes to the network by storing lambdas in the environment; nothing is sent
 * until one of them is called. The stored lambdas hold no client or other state and forward to
 * NetworkClient or NetworkMessageFunctions, which they reach at call time.
 */
#include "net/LoginNetworkCalls.h"

#include "net/NetworkClient.h"
#include "net/NetworkMessageFunctions.h"

namespace VexaFramework::Network {

void LoginNetworkCalls::Fill(LoginEnvironment& environment) {
    // Without a client the answer is false, the same as when no re-send is running.
    environment.isSyncingOfflineData = [] {
        NetworkClient* client = NetworkClient::Instance();
        return client && client->IsSyncingOfflineData();
    };
    environment.startNetworkThread = [] {
        if (NetworkClient* client = NetworkClient::Instance())
            client->StartNetworkThread();
    };
    environment.checkVersion = [](std::function<void(const LoginVersionAnswer&)> onComplete) {
        NetworkMessageFunctions::Net_CheckVersion(
            [onComplete = std::move(onComplete)](const Net_CheckVersion_Result::Data& data) {
                // Filled by position, so the order must follow the members of LoginVersionAnswer.
                onComplete(
                    {data.version, data.force_update, data.title, data.message, data.link, data.bundle_ver});
            });
    };
    environment.login = [](std::function<void(bool)> onComplete, const std::string& adID,
                           const std::string& fbUID, const std::string& fbName, const std::string& appleID) {
        NetworkMessageFunctions::Net_Login(std::move(onComplete), adID, fbUID, fbName, appleID);
    };
    environment.episodeProgressInfo = [](std::function<void(bool)> onComplete, int32_t lastestVersion) {
        // The cast wraps negative versions: -1 would go out as 4294967295.
        NetworkMessageFunctions::Net_EpisodeProgressInfo(std::move(onComplete),
                                                         static_cast<uint32_t>(lastestVersion));
    };
    environment.specialEpisodeProgressInfo = [](std::function<void(bool)> onComplete) {
        NetworkMessageFunctions::Net_SpecialEpisodeProgressInfo(std::move(onComplete));
    };
}

}  // namespace VexaFramework::Network
