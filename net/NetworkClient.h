#pragma once
// The one network client: the object through which game code sends server messages. It owns the
// network core, the pump (a routine every 0.01 s of game time), the must-send store's files, the
// start-up re-send of stored messages, the encrypted road and the session of the login.
//
//   auto* client = NetworkClient::Instance();       // made by the start-up, kept across scenes
//   client->SetServerAddress(server.BaseUrl() + "/api");
//   client->hooks().resetAndRestartGame = [] { SceneController::ResetAndRestartGame(); };
//   client->StartClient();                          // store files, device registration, re-send
//   ... when !client->IsSyncingOfflineData():  client->StartNetworkThread();
//
// Messages are sent through NetworkMessageFunctions, never built by hand.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/CacheFileWriter.h"
#include "engine/core/Routine.h"
#include "framework/services/Singleton.h"
#include "framework/services/TLog.h"
#include "net/HttpNetTransport.h"
#include "net/NetworkCore.h"
#include "net/NetworkHooks.h"
#include "net/NetworkMessageHooks.h"

namespace VexaFramework::Network {

// Where the envelope's identity comes from. Defaults: the data manager's player id, the
// device's id (platform::DeviceIdentity of the current world), the client version of
// DefineValues.
struct NetEnvelopeSource {
    std::function<std::string()> tvUid;
    std::function<std::string()> deviceId;
    std::function<int32_t()> version;
};

class NetworkClient : public Singleton<NetworkClient> {
public:
    static constexpr const char* kSessionTokenKey = "session_token";

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Queue road: numbered, sent by the pump in turn.
    void SendToServer(std::shared_ptr<NetEvent> event);
    // Direct road: to the send gate at once, unnumbered.
    void SendToServerImmidiately(std::shared_ptr<NetEvent> event);
    // Encrypted road. False when nothing was sent because the device is offline (the
    // connection-lost popup shows and neither continuation runs).
    bool SendToServerImmdiatelyAndCrypt(std::shared_ptr<NetEvent> event);

    // Client start, once: reads the store files, registers the device when the oldest stored
    // message has no player, and starts the re-send. Runs by itself before the first frame.
    void StartClient();
    // Starts the pump (once).
    void StartNetworkThread();
    bool IsSyncingOfflineData() const { return SyncingOfflineData; }
    // Writes both store files (the store and the queued must-send messages).
    void SaveUnsentMessagesToFile();

    // Fills the envelope's identity of an event about to be handed over.
    void StampEnvelope(NetEvent& event) const;

    NetworkCore* networkCore() { return networkCore_.get(); }
    NetworkHooks& hooks() { return hooks_; }
    NetworkMessageHooks& messageHooks() { return messageHooks_; }
    NetEnvelopeSource& envelope() { return envelope_; }
    // The road to the server; the engine's HTTP client unless one is set (not owned).
    void SetTransport(INetTransport* transport);
    // The API root every path is appended to ("http://127.0.0.1:PORT/api").
    void SetServerAddress(std::string address) { serverAddress_ = std::move(address); }
    const std::string& ServerAddress() const { return serverAddress_; }
    // The session secret of the login; kept in the preferences, never logged.
    void SetSessionToken(const std::string& token);
    const std::string& SessionToken() const { return sessionToken_; }
    // Makes a player id the player's own (the device registration's answer during a flush); by
    // default the data manager's player record takes it.
    std::function<void(const std::string&)> setPlayerId;
    // Runs after the store files were written (focus loss, quit): the analytics sender saves
    // its own queue there.
    std::function<void()> onUnsentMessagesSaved;

    bool SyncingOfflineData = false;

private:
    engine::Routine Pump();
    engine::Routine OfflineResend();
    engine::Routine AwaitRegistration();
    void StartOfflineResend();
    INetTransport* transport();

    std::unique_ptr<NetworkCore> networkCore_;
    NetworkHooks hooks_ = NetworkHooks::Defaults();
    NetworkMessageHooks messageHooks_;
    NetEnvelopeSource envelope_;
    HttpNetTransport httpTransport_;
    INetTransport* transport_ = nullptr;
    std::string serverAddress_;
    std::string sessionToken_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool clientStarted_ = false;
    bool registrationAnswered_ = false;
    bool pumpStarted_ = false;
    TLog myLog{"NetworkClient", true};
    // The store's two files are written only when their text changed since this run wrote them.
    CacheFileWriter storeWriter_;
};

}  // namespace VexaFramework::Network
