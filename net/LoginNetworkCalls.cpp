#include "net/LoginNetworkCalls.h"

#include <memory>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "engine/Json.h"
#include "framework/GlobalFunctions.h"
#include "framework/SharedLog.h"
#include "net/EpisodeMessages.h"
#include "net/NetReply.h"
#include "net/NetworkClient.h"
#include "net/StartupMessages.h"

namespace VexaFramework::Network {

namespace {

template <class T>
std::shared_ptr<T> Make() {
    auto event = std::make_shared<T>();
    if (NetworkClient* client = NetworkClient::Instance())
        client->StampEnvelope(*event);
    return event;
}

void Send(const std::shared_ptr<NetEvent>& event) {
    if (NetworkClient* client = NetworkClient::Instance())
        client->SendToServer(event);
    else if (event->onFailed)
        event->onFailed();
}

// The record under `member` of a reply, or none when it is absent or not of the record's shape.
template <class R>
std::optional<R> Member(const std::string& text, const char* member) {
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object() || !value.contains(member) || !value[member].is_object())
        return std::nullopt;
    auto parsed = engine::Json::Parse<R>(value[member].dump());
    if (!parsed) {
        SharedLog::Error(std::string("Unreadable member ") + member + " of a reply: " + parsed.error());
        return std::nullopt;
    }
    return parsed.value();
}

void CheckVersion(std::function<void(const LoginVersionAnswer&)> onComplete) {
    auto event = Make<Net_CheckVersion>();
    event->locale = "en";
    auto done = std::make_shared<std::function<void(const LoginVersionAnswer&)>>(std::move(onComplete));
    event->onSuccess = [done](const std::string& text) {
        LoginVersionAnswer answer;
        answer.bundle_ver = GlobalFunctions::StoredAssetBundleVersion();
        if (auto reply = NetReply::Read<Net_CheckVersion_Result>(text, "Net_CheckVersion_Result");
            reply && reply->data) {
            answer = {reply->data->version, reply->data->force_update, reply->data->title,
                      reply->data->message, reply->data->link,         reply->data->bundle_ver};
        }
        (*done)(answer);
    };
    event->onFailed = [done] {
        (*done)(LoginVersionAnswer{.bundle_ver = GlobalFunctions::StoredAssetBundleVersion()});
    };
    Send(event);
}

void Login(std::function<void(bool)> onComplete, const std::string& adID, const std::string& fbUID,
           const std::string& fbName, const std::string& appleID) {
    auto event = Make<Net_Login>();
    event->adID = adID;
    event->fb_uid = fbUID;
    event->fb_name = fbName;
    event->apple_uid = appleID;
    auto done = std::make_shared<std::function<void(bool)>>(std::move(onComplete));
    event->onSuccess = [done](const std::string& text) {
        auto user = Member<UserInfoToSave>(text, "data");
        auto game = Member<GameInfoContainer>(text, "game_spec");
        DataManager& data = *DataManager::Instance();
        if (user) {
            UserInfoContainer record(*user);
            data.SetUserDataFromServer(&record);
        }
        data.SetGameDataFromServer(game ? &*game : nullptr);
        auto value = nlohmann::json::parse(text, nullptr, false);
        if (value.is_object() && value.contains("session_token") && value["session_token"].is_string())
            if (NetworkClient* client = NetworkClient::Instance())
                client->SetSessionToken(value["session_token"].get<std::string>());
        (*done)(true);
    };
    event->onFailed = [done] {
        DataManager::Instance()->SetUserDataFromServer(nullptr);
        DataManager::Instance()->SetGameDataFromServer(nullptr);
        (*done)(false);
    };
    Send(event);
}

void EpisodeProgressInfo(std::function<void(bool)> onComplete, int32_t lastestVersion) {
    auto event = Make<Net_EpisodeProgressInfo>();
    event->slot_version = static_cast<uint32_t>(lastestVersion);
    auto done = std::make_shared<std::function<void(bool)>>(std::move(onComplete));
    event->onSuccess = [done](const std::string& text) {
        auto record = Member<EpisodeProgressContainer>(text, "data");
        if (record)
            DataManager::Instance()->SetEpisodeDataFromServer(&*record);
        (*done)(record.has_value());
    };
    event->onFailed = [done] { (*done)(false); };
    Send(event);
}

void SpecialEpisodeProgressInfo(std::function<void(bool)> onComplete) {
    auto event = Make<Net_SpecialEpisodeProgressInfo>();
    auto done = std::make_shared<std::function<void(bool)>>(std::move(onComplete));
    event->onSuccess = [done](const std::string& text) {
        auto record = Member<SpecialEpisodeProgressContainer>(text, "data");
        if (record)
            DataManager::Instance()->SetSpecialEpisodeDataFromServer(&*record);
        (*done)(record.has_value());
    };
    event->onFailed = [done] { (*done)(false); };
    Send(event);
}

}  // namespace

void LoginNetworkCalls::Fill(LoginEnvironment& environment) {
    environment.isSyncingOfflineData = [] {
        NetworkClient* client = NetworkClient::Instance();
        return client && client->IsSyncingOfflineData();
    };
    environment.startNetworkThread = [] {
        if (NetworkClient* client = NetworkClient::Instance())
            client->StartNetworkThread();
    };
    environment.checkVersion = CheckVersion;
    environment.login = Login;
    environment.episodeProgressInfo = EpisodeProgressInfo;
    environment.specialEpisodeProgressInfo = SpecialEpisodeProgressInfo;
}

}  // namespace VexaFramework::Network
