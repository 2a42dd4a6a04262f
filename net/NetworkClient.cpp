/*
 * Puts the network core to work inside the game: Awake builds it, StartClient loads the stored
 * must-send messages into it, and two routines drive it. OfflineResend flushes the store once a
 * frame at start-up; Pump later calls UpdateNetwork at a fixed interval. Queued and direct
 * messages go through the core, while the encrypted road talks to the transport itself and gets no
 * retry and no place in the store. SyncingOfflineData tells the start-up when the pump may begin.
 * The core exists only between Awake and OnDestroy, so sending outside that span is not possible.
 */
#include "net/NetworkClient.h"

#include <utility>

#include "data/DataManager.h"
#include "data/defines/DefineValues.h"
#include "engine/core/Time.h"
#include "engine/io/Assets.h"
#include "engine/io/Preferences.h"
#include "engine/io/Reachability.h"
#include "framework/services/Settings.h"
#include "framework/util/Crypt.h"
#include "framework/util/GlobalFunctions.h"
#include "net/NetLogText.h"
#include "net/NetworkDefines.h"
#include "net/NetworkMessageFunctions.h"
#include "platform/DeviceIdentity.h"

namespace VexaFramework::Network {

namespace {

// A missing or unreadable file gives an empty text, which InitMustSendQueueData takes as an empty
// store. The error_code overload keeps a failing check from throwing.
std::string ReadStoreFile(const char* name) {
    const auto path = engine::Assets::PersistentDataPath() / name;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return {};
    auto text = engine::Assets::ReadText(path);
    return text ? text.value() : std::string();
}

bool IsSuccessStatus(int32_t status) {
    return (status >= 200 && status <= 299) || status == 304;
}

}  // namespace

// The core receives functions rather than values, so an address, token or player setter changed
// after Awake is used by the next send without rebuilding it.
void NetworkClient::Awake() {
    envelope_.version = [] { return DefineValues::Version(); };
    envelope_.tvUid = [] { return DataManager::GetTVUID(); };
    envelope_.deviceId = [] {
        return engine::World::Current().GetService<platform::DeviceIdentity>()->DeviceUniqueID();
    };
    setPlayerId = [](const std::string& tvUid) { DataManager::UserInfo().SetTVUID(tvUid); };
    // An address set before Awake wins over the settings.
    if (serverAddress_.empty())
        serverAddress_ = Settings::GetText("server.api", "NESTWELL_SERVER_API").value_or(std::string());
    sessionToken_ = engine::Preferences::Shared().GetString(kSessionTokenKey);

    NetworkCoreEnvironment environment;
    environment.serverAddress = [this] { return serverAddress_; };
    environment.sessionToken = [this] { return sessionToken_; };
    environment.realtime = [] { return engine::Time::realtimeSinceStartup(); };
    environment.isOffline = [] { return GlobalFunctions::IsOffline(); };
    environment.sendDeviceRegistration = [](std::function<void(const AuthDeviceAnswer&)> done) {
        NetworkMessageFunctions::Net_AuthDevice(std::move(done));
    };
    // Goes through the member at call time, so a replacement of setPlayerId also reaches the core.
    environment.setPlayerId = [this](const std::string& tvUid) {
        if (setPlayerId)
            setPlayerId(tvUid);
    };
    networkCore_ = std::make_unique<NetworkCore>(transport(), hooks_, std::move(environment));
}

void NetworkClient::Start() {
    StartClient();
}

INetTransport* NetworkClient::transport() {
    return transport_ ? transport_ : &httpTransport_;
}

// Null goes back to the built-in HTTP client. Before Awake the choice is only remembered, and the
// core is built with it.
void NetworkClient::SetTransport(INetTransport* transport) {
    transport_ = transport;
    if (networkCore_)
        networkCore_->SetTransport(this->transport());
}

// An unchanged token returns early and spares a write to the preferences.
void NetworkClient::SetSessionToken(const std::string& token) {
    if (token == sessionToken_)
        return;
    sessionToken_ = token;
    engine::Preferences::Shared().SetString(kSessionTokenKey, token);
}

// A source that was set to an empty function falls back: the version to DefineValues, the two ids
// to empty text. The session token is not filled here, because the core adds it at the moment of
// sending.
void NetworkClient::StampEnvelope(NetEvent& event) const {
    event.version = envelope_.version ? envelope_.version() : DefineValues::Version();
    event.tv_uid = envelope_.tvUid ? envelope_.tvUid() : std::string();
    event.device_id = envelope_.deviceId ? envelope_.deviceId() : std::string();
    event.device = DefineValues::DeviceType;
}

void NetworkClient::SendToServer(std::shared_ptr<NetEvent> event) {
    networkCore_->EnqueueNetworkMessage(std::move(event));
}

void NetworkClient::SendToServerImmidiately(std::shared_ptr<NetEvent> event) {
    networkCore_->SendToServer(std::move(event));
}

// True means that a continuation has run or will run with the answer, so a failed encryption also
// returns true after calling onFailed.
bool NetworkClient::SendToServerImmdiatelyAndCrypt(std::shared_ptr<NetEvent> event) {
    if (GlobalFunctions::IsOffline()) {
        if (hooks_.showConnectionLost)
            hooks_.showConnectionLost();
        return false;
    }
    // The core is bypassed, so the token it would add has to be set here, before the event becomes
    // text.
    event->session_token = sessionToken_;
    const std::string uri = event->uri;
    // The request's own text stays out of every log: it is what the cipher hides.
    myLog.Log("[Network|Send|" + uri + "] (enciphered)");
    std::string cipherText;
    try {
        cipherText = Crypt::EncryptRJ128(event->ToJsonText());
    } catch (const std::exception& e) {
        myLog.LogError("[Network|Recv|" + uri + "] Error \n " + e.what());
        if (auto onFailed = std::move(event->onFailed))
            onFailed();
        return true;
    }
    // The server gets a JSON object with one member, camt, holding the enciphered event.
    nlohmann::ordered_json body = {{"camt", cipherText}};
    transport()->PostJson(
        serverAddress_ + uri, engine::Json::Dump(body), NetworkDefines::NET_CRYPT_TIMEOUT,
        NetworkDefines::NET_CRYPT_TIMEOUT,
        [this, alive = std::weak_ptr<bool>(alive_), event, uri](const engine::HttpResponse& response) {
            // The weak pointer expires with the client, so a late answer does not touch a
            // destroyed object. The captured event keeps its continuations alive until then.
            if (alive.expired())
                return;
            // An empty body still counts as success here, whereas the core treats it as a failure.
            if (response.failure == engine::HttpFailure::None && IsSuccessStatus(response.status)) {
                myLog.Log("[Network|Recv|" + uri + "]\n" + NetLogText::Redact(response.body));
                if (event->onSuccess)
                    event->onSuccess(response.body);
                return;
            }
            // Without an error text the status is reported, for example "status 500".
            const std::string error =
                response.error.empty() ? "status " + std::to_string(response.status) : response.error;
            myLog.LogError("[Network|Recv|" + uri + "] Error \n " + error);
            if (event->onFailed)
                event->onFailed();
        });
    return true;
}

// Start calls this too, so the flag makes an earlier call by the start-up count and the second one
// do nothing. With an empty store SyncingOfflineData stays false and the pump may start at once.
void NetworkClient::StartClient() {
    if (clientStarted_)
        return;
    clientStarted_ = true;
    const std::string classNames = ReadStoreFile(NetworkDefines::NET_MUST_SEND_MESSAGES_TYPE_LIST_FILE);
    const std::string events = ReadStoreFile(NetworkDefines::NET_MUST_SEND_MESSAGES_FILE);
    std::string firstTvUid;
    const int32_t stored = networkCore_->InitMustSendQueueData(events, classNames, firstTvUid);
    if (stored == 0)
        return;
    // Both files again from what was read, so that a pair that disagreed after a crash agrees.
    SaveUnsentMessagesToFile();
    // Only the oldest stored message is looked at, since it is the first to be sent. With a player
    // id there, the re-send needs no registration.
    if (!firstTvUid.empty()) {
        StartOfflineResend();
        return;
    }
    // The registration stands for the store while it is out; the login waits for it.
    SyncingOfflineData = true;
    // Both flags must be set before the request goes out: AwaitRegistration ends on either, and
    // the core's flag keeps TryFlushMustSendMsgQ from sending a message without a player.
    registrationAnswered_ = false;
    networkCore_->IsSyncingOfflineData = true;
    NetworkMessageFunctions::Net_AuthDevice([this](const AuthDeviceAnswer& answer) {
        registrationAnswered_ = true;
        // The log shows only whether an id came, not the id itself.
        myLog.LogError("new tv_uid = " + std::string(answer.answer.empty() ? "" : "***"));
        // The id sits in a different member for each case: answer "restart" with tv_uid "A1" gives
        // "A1", and answer "A1" gives "A1" as well.
        const bool restart = answer.answer == "restart";
        const std::string tvUid = restart ? answer.tv_uid : answer.answer;
        if (!tvUid.empty()) {
            // A device that already has a player keeps its offline progress: the messages go
            // to that player.
            networkCore_->UpdateTV_UIDForUnsentMessages(tvUid);
            StartOfflineResend();
            return;
        }
        SyncingOfflineData = false;
    });
    StartCoroutine(AwaitRegistration());
}

// The core drops its flag when the registration ends, also when it fails. Flag down without an
// answer therefore means failure, and the wait ends there.
engine::Routine NetworkClient::AwaitRegistration() {
    while (networkCore_->IsSyncingOfflineData && !registrationAnswered_) co_await engine::NextFrame();
    if (registrationAnswered_)
        co_return;
    // Failed or unanswered: the store stays for the pump, and the login goes on.
    SyncingOfflineData = false;
    // With this set, messages that are not must-send pass the core's gate although the store is
    // not empty; otherwise the login would be held back.
    if (networkCore_->GetFailedMsgQSize() > 0)
        networkCore_->SetStoreResendGaveUp(true);
}

void NetworkClient::StartOfflineResend() {
    SyncingOfflineData = true;
    StartCoroutine(OfflineResend());
}

// Calls the flush each frame, but the core refuses while a stored message is out, so they go one
// at a time, lowest index first.
engine::Routine NetworkClient::OfflineResend() {
    while (true) {
        NetworkCore& core = *networkCore_;
        // Ends when the store is empty, on the third failure in a row, when offline, or when a
        // stored message met a stale session. Whatever remains is left to the pump.
        if (core.GetFailedMsgQSize() == 0 || core.ContinuousSendFailCount > 2 ||
            GlobalFunctions::IsOffline() || core.StoreWaitsForLogin()) {
            SyncingOfflineData = false;
            if (core.GetFailedMsgQSize() > 0) {
                core.SetStoreResendGaveUp(true);
                myLog.LogError("offline re-send gave up with {0} stored messages", core.GetFailedMsgQSize());
            }
            co_return;
        }
        core.TryFlushMustSendMsgQ();
        co_await engine::NextFrame();
    }
}

void NetworkClient::StartNetworkThread() {
    if (pumpStarted_)
        return;
    pumpStarted_ = true;
    StartCoroutine(Pump());
}

// One UpdateNetwork starts at most one message, so the interval also limits how fast the queue
// drains.
engine::Routine NetworkClient::Pump() {
    while (true) {
        networkCore_->UpdateNetwork();
        co_await engine::WaitForSeconds(NetworkDefines::NET_PUMP_INTERVAL);
    }
}

// Does nothing before Awake or after OnDestroy, when there is no core.
void NetworkClient::SaveUnsentMessagesToFile() {
    if (!networkCore_)
        return;
    std::vector<std::string> classNames;
    // This call also fills classNames, so it must come before the type list is written.
    const std::string events = networkCore_->GetUnsentQueueData(classNames);
    const auto folder = engine::Assets::PersistentDataPath();
    auto names = storeWriter_.Write(folder / NetworkDefines::NET_MUST_SEND_MESSAGES_TYPE_LIST_FILE,
                                    MustSendQueueData::ClassNamesText(classNames));
    if (!names)
        myLog.LogError("MustSendMessagesType.dat not written: " + names.error());
    // Tried even when the type list failed; each failure is logged by itself.
    auto written = storeWriter_.Write(folder / NetworkDefines::NET_MUST_SEND_MESSAGES_FILE, events);
    if (!written)
        myLog.LogError("MustSendMessages.dat not written: " + written.error());
}

// Gaining focus needs no save; losing it may be the last chance before the system ends the app.
void NetworkClient::OnApplicationFocus(bool focus) {
    if (focus)
        return;
    myLog.Log("Application Focus");
    SaveUnsentMessagesToFile();
    if (onUnsentMessagesSaved)
        onUnsentMessagesSaved();
}

void NetworkClient::OnApplicationPause(bool pause) {
    if (!pause)
        return;
    myLog.Log("Application Pause");
    if (onUnsentMessagesSaved)
        onUnsentMessagesSaved();
}

void NetworkClient::OnApplicationQuit() {
    SaveUnsentMessagesToFile();
    if (onUnsentMessagesSaved)
        onUnsentMessagesSaved();
    Singleton<NetworkClient>::OnApplicationQuit();
}

// Once the core is gone, answers still under way find its weak pointer expired and are ignored.
void NetworkClient::OnDestroy() {
    *alive_ = false;
    networkCore_.reset();
    Singleton<NetworkClient>::OnDestroy();
}

}  // namespace VexaFramework::Network
