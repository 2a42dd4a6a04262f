#pragma once
// The network core: the send gate, one HTTP request and its reply, the single failure path, the
// send queue and the must-send store. A plain object owned by the network client; everything
// runs on the main thread (the store lock is there for the rule that every change of the store
// holds it).
//
// Where it differs from the letter of the protocol notes (each on purpose):
// - a queued must-send message is written to the store files at save time but stays only in the
//   queue, so it reaches the server once (it used to be parked and queued both);
// - every send starts with no error body, so an old one is never acted on after a local failure;
// - an answered refusal (a readable error body, code other than 401/442/444) ends in the
//   message's refusal continuation (or its failure continuation), never in the fatal popup, and
//   a delivered must-send message is not parked: there is nothing left to deliver;
// - 401 resets and restarts the game once (until the next success); a stored message answered
//   401 stays stored and the start-up re-send gives up so that the login can renew the session;
// - a stored message that keeps being refused (or answered with an unreadable body) moves to the
//   quarantine file after NET_QUARANTINE_AFTER_ANSWERED_FAILURES answers, with a log line, and a
//   fatal code moves it there at once; nothing stored is thrown away;
// - once the start-up re-send has given up, ordinary (not must-send) requests pass the gate
//   while stored messages wait;
// - a device registration answered "restart" keeps the stored messages and stamps them with the
//   player the server returned.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/io/HttpTypes.h"
#include "framework/services/TLog.h"
#include "net/INetTransport.h"
#include "net/INetworkCore.h"
#include "net/MustSendQueueData.h"
#include "net/NetworkHooks.h"

namespace VexaFramework::Network {

// The answer of a device registration as the store's flush reads it.
struct AuthDeviceAnswer {
    // The new player id, "restart" (the device belongs to a player already) or empty.
    std::string answer;
    // The player id the server returned (also with "restart").
    std::string tv_uid;
};

// What the core needs from the client around it.
struct NetworkCoreEnvironment {
    std::function<std::string()> serverAddress;
    std::function<std::string()> sessionToken;
    // Real seconds since start-up.
    std::function<float()> realtime;
    std::function<bool()> isOffline;
    // Sends the device registration (direct road) and gives its answer to the continuation.
    std::function<void(std::function<void(const AuthDeviceAnswer&)>)> sendDeviceRegistration;
    // Makes `tvUid` the player's id.
    std::function<void(const std::string& tvUid)> setPlayerId;
};

class NetworkCore : public INetworkCore {
public:
    NetworkCore(INetTransport* transport, NetworkHooks& hooks, NetworkCoreEnvironment environment);
    ~NetworkCore() override;
    NetworkCore(const NetworkCore&) = delete;
    NetworkCore& operator=(const NetworkCore&) = delete;

    void EnqueueNetworkMessage(std::shared_ptr<NetEvent> event) override;
    void UpdateNetwork() override;
    std::string GetUnsentQueueData(std::vector<std::string>& classNames) override;
    int32_t InitMustSendQueueData(const std::string& eventsText, const std::string& classNamesText,
                                  std::string& firstTvUid) override;

    virtual void OnSuccessSendMessage(const std::string& text, std::shared_ptr<NetEvent> event);
    virtual void OnFailedSendMessage(RequestState state, std::shared_ptr<NetEvent> event);
    virtual void SendMessageToServer(std::shared_ptr<NetEvent> event, int32_t connectionTimeout,
                                     int32_t timeout);
    virtual void OnRequestFinished(const engine::HttpResponse& response, std::shared_ptr<NetEvent> event,
                                   float startTime);

    // The send gate.
    void SendToServer(std::shared_ptr<NetEvent> event);
    bool TryFlushMustSendMsgQ();
    bool SendPing();
    void EnqueueFailedMessage(std::shared_ptr<NetEvent> event);
    void RemoveFromTheMustSendMsgQ(int32_t messageIdx);
    bool IsNeedToRetry(RequestState state, NetEvent& event);
    bool CheckErrorCode(int32_t code);
    void DoFitalErrorAction(const NetErrorMessage& error);
    void OnGetNewTVUID(const AuthDeviceAnswer& answer);

    // The events the store files must hold now: the store and the queued must-send events, in
    // ascending index order. Nothing moves.
    std::vector<std::shared_ptr<NetEvent>> CheckAndSaveUnsentMessages() const;
    void ClearUnsentMessages();
    void UpdateTV_UIDForUnsentMessages(const std::string& tvUid);

    int32_t GetFailedMsgQSize() const { return static_cast<int32_t>(mustSendMsgQ.size()); }
    bool IsServerNotResponding() const { return ContinuousSendFailCount > 3; }
    void AddFailCount();
    int32_t MustSendMessageIdx() { return ++indexer; }
    int32_t MessageIndex() { return ++messageIndex; }
    // A fresh random UUID text (version 4).
    std::string NewEventId();

    void SetTransport(INetTransport* transport) { transport_ = transport; }

    // Set when the start-up re-send ends with stored messages left: ordinary requests then pass
    // the gate. Cleared when the store empties.
    void SetStoreResendGaveUp(bool gaveUp) { storeResendGaveUp = gaveUp; }
    bool StoreResendGaveUp() const { return storeResendGaveUp; }
    // A stored message was answered 401: the start-up re-send should let the login go first.
    bool StoreWaitsForLogin() const { return storeWaitsForLogin; }

    TLog myLog{"NetCore", true};
    int32_t nSendRecvCounter = 0;
    int32_t indexer = 15234;
    int32_t messageIndex = 0;
    std::deque<std::shared_ptr<NetEvent>> sendMsgQ;
    MustSendStore mustSendMsgQ;
    std::recursive_mutex MustSendLockObj;
    bool IsSyncingOfflineData = false;
    int32_t nSendFailCount = 0;
    int32_t ContinuousSendFailCount = 0;
    float fnLastPingSent = 0;

private:
    void Park(const std::shared_ptr<NetEvent>& event);
    void Quarantine(const std::shared_ptr<NetEvent>& event, const std::string& reason);

    INetTransport* transport_;
    NetworkHooks& hooks_;
    NetworkCoreEnvironment env_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::mt19937_64 uuidSource_;
    bool storeResendGaveUp = false;
    bool storeWaitsForLogin = false;
    bool unauthorizedResetDone = false;
    bool pingStarted_ = false;
};

}  // namespace VexaFramework::Network
