/*
 * Decides when a message goes out and what becomes of it when it fails. Messages wait in sendMsgQ,
 * pass the gate in SendToServer, and come back through OnRequestFinished to the success or the
 * failure handler. A failed message is retried, refused, or parked in mustSendMsgQ, an
 * index-ordered store that TryFlushMustSendMsgQ empties from its lowest index.
 * IsSyncingOfflineData marks that a stored message, or the device registration standing for the
 * store, is under way; whoever ends that send must clear it, or the store stops. The client loads
 * the store before the pump runs and saves it from here.
 */
#include "net/NetworkCore.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/io/Assets.h"
#include "net/NetLogText.h"
#include "net/NetworkDefines.h"

namespace VexaFramework::Network {

namespace {

// An HTTP error status counts as Finished, because the server did answer and its body can be
// judged. Offline and Cancelled become Aborted, which is not retried; the timeouts and transport
// errors are.
RequestState StateOf(const engine::HttpResponse& response) {
    switch (response.failure) {
        case engine::HttpFailure::None:
        case engine::HttpFailure::HttpStatus:
            return RequestState::Finished;
        case engine::HttpFailure::Offline:
        case engine::HttpFailure::Cancelled:
            return RequestState::Aborted;
        case engine::HttpFailure::ConnectTimeout:
            return RequestState::ConnectionTimedOut;
        case engine::HttpFailure::Timeout:
            return RequestState::TimedOut;
        case engine::HttpFailure::Transport:
        case engine::HttpFailure::FileError:
            return RequestState::Error;
    }
    return RequestState::Error;
}

// 304 passes as success along with 200 to 299, but OnRequestFinished also asks for a body.
bool IsSuccessStatus(int32_t status) {
    return (status >= 200 && status <= 299) || status == 304;
}

// An error body counts as read only when it is a JSON object with an integer `error`.
NetErrorMessage ReadErrorBody(const std::string& body) {
    NetErrorMessage unreadable{true, static_cast<int32_t>(Enum_NetErrorCode::JsonParseFailed), {}, {}};
    // No body, as after a timeout, yields the JsonParseFailed code, so callers get a code in any
    // case.
    if (body.empty())
        return unreadable;
    // The last argument turns off exceptions: bad JSON comes back as a discarded value.
    auto value = nlohmann::json::parse(body, nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return unreadable;
    auto code = value.find("error");
    // A body such as {"error":"12"} is unreadable, since its code is text and not an integer.
    if (code == value.end() || !code->is_number_integer())
        return unreadable;
    auto parsed = engine::Json::FromValue<NetErrorMessage>(value);
    return parsed ? parsed.value() : unreadable;
}

constexpr int32_t kUnauthorized = static_cast<int32_t>(Enum_NetErrorCode::UnauthorizedError);
constexpr int32_t kUnreadable = static_cast<int32_t>(Enum_NetErrorCode::JsonParseFailed);
constexpr int32_t kEventConflict = static_cast<int32_t>(Enum_NetErrorCode::EventConflictError);

}  // namespace

// The transport is borrowed, not owned, and can be swapped later by SetTransport.
NetworkCore::NetworkCore(INetTransport* transport, NetworkHooks& hooks, NetworkCoreEnvironment environment)
    : indexer(NetworkDefines::NET_StartIndex),
      transport_(transport),
      hooks_(hooks),
      env_(std::move(environment)) {
    // Seeding from the system's random source matters because a standard generator left at its
    // default seed repeats one sequence in every run, and event ids would repeat with it.
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    uuidSource_.seed(seed);
}

NetworkCore::~NetworkCore() {
    *alive_ = false;
}

// Two 64-bit draws give 32 hex digits. With four hyphens that is 36 characters, plus the closing
// zero, hence the buffer of 37.
std::string NetworkCore::NewEventId() {
    uint64_t high = uuidSource_();
    uint64_t low = uuidSource_();
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;    // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

// The index is given here, at queueing, because it becomes the message's key and place in the
// store. An event id that is already set is kept, so that the server can recognise a repeat.
void NetworkCore::EnqueueNetworkMessage(std::shared_ptr<NetEvent> event) {
    if (event->isMustSend) {
        event->messageIdx = MustSendMessageIdx();
        if (event->eventId.empty())
            event->eventId = NewEventId();
    } else {
        event->messageIdx = MessageIndex();
    }
    sendMsgQ.push_back(std::move(event));
}

// One step of the pump: a store flush that starts something uses up the step, otherwise the head
// of the queue may go.
void NetworkCore::UpdateNetwork() {
    if (TryFlushMustSendMsgQ())
        return;
    if (sendMsgQ.empty())
        return;
    const std::shared_ptr<NetEvent>& head = sendMsgQ.front();
    // A must-send head waits until no counted request is in flight, and what stands behind it
    // waits too. With one request out, a plain head still goes and a must-send head stays.
    if (nSendRecvCounter <= 0 || !head->isMustSend) {
        // The pointer is copied before pop_front, which would leave the reference to the head
        // dangling.
        std::shared_ptr<NetEvent> event = head;
        sendMsgQ.pop_front();
        SendToServer(std::move(event));
    }
}

// Returns true when it started a stored message or a device registration. False leaves the pump's
// step to the queue.
bool NetworkCore::TryFlushMustSendMsgQ() {
    if (env_.isOffline && env_.isOffline())
        return false;
    // After too many failures in a row the flush is slowed to one attempt per ping interval, until
    // a success resets the count.
    if (ContinuousSendFailCount > NetworkDefines::NET_CONTINUS_FAIL_COUNT_MAX && !SendPing())
        return false;
    if (IsSyncingOfflineData)
        return false;
    std::shared_ptr<NetEvent> lowest;
    {
        std::lock_guard lock(MustSendLockObj);
        if (mustSendMsgQ.empty())
            return false;
        // Claimed before the send begins, so that a second flush returns at the check above until
        // this one has ended.
        IsSyncingOfflineData = true;
        // The message stays in the store while it is out and is erased only after success or
        // quarantine, so a crash in between does not lose it. The lock ends with this block
        // because handling the outcome takes it again.
        lowest = mustSendMsgQ.begin()->second;
    }
    if (lowest->tv_uid.empty()) {
        // Made before the device had a player: the device registration comes first.
        if (!env_.sendDeviceRegistration) {
            IsSyncingOfflineData = false;
            return false;
        }
        std::weak_ptr<bool> alive = alive_;
        env_.sendDeviceRegistration([this, alive](const AuthDeviceAnswer& answer) {
            if (!alive.expired())
                OnGetNewTVUID(answer);
        });
        // True although no stored message went out; the flag stays set until the registration has
        // ended.
        return true;
    }
    SendToServer(lowest);
    return true;
}

// Sends nothing itself. It is a time gate that answers true for the first call and then once
// NET_PING_INTERVAL has passed since the last true answer.
bool NetworkCore::SendPing() {
    const float now = env_.realtime ? env_.realtime() : 0.f;
    if (pingStarted_ && now - fnLastPingSent < NetworkDefines::NET_PING_INTERVAL)
        return false;
    pingStarted_ = true;
    fnLastPingSent = now;
    return true;
}

// Takes the registration's answer during a flush. An empty answer changes nothing, "restart" names
// an existing player in tv_uid, and other text is itself the new player id.
void NetworkCore::OnGetNewTVUID(const AuthDeviceAnswer& answer) {
    // Cleared first, so that a later flush can run whatever the answer was.
    IsSyncingOfflineData = false;
    if (answer.answer.empty())
        return;
    if (answer.answer == "restart") {
        if (answer.tv_uid.empty()) {
            // The server named no player: keep the messages aside rather than drop them.
            std::vector<std::shared_ptr<NetEvent>> stored;
            {
                // The events are copied out because Quarantine erases from the same map, which
                // would break a loop running over it.
                std::lock_guard lock(MustSendLockObj);
                for (auto& [index, event] : mustSendMsgQ) stored.push_back(event);
            }
            for (auto& event : stored) Quarantine(event, "device registration named no player");
        } else {
            if (env_.setPlayerId)
                env_.setPlayerId(answer.tv_uid);
            UpdateTV_UIDForUnsentMessages(answer.tv_uid);
        }
        // For a "restart" answer the game starts over, as its player changed, except in the login
        // scene.
        const bool inLogin = hooks_.isLoginScene && hooks_.isLoginScene();
        if (!inLogin) {
            if (hooks_.resetAndRestartGame)
                hooks_.resetAndRestartGame();
            else
                myLog.LogError("ResetAndRestartGame is not installed");
        }
        return;
    }
    if (env_.setPlayerId)
        env_.setPlayerId(answer.answer);
    UpdateTV_UIDForUnsentMessages(answer.answer);
}

// The gate of the queue, the direct road, the store and the retries. A message it holds back goes
// through the failure handler as Aborted or Queued, so must-send messages end up in the store and
// not nowhere.
void NetworkCore::SendToServer(std::shared_ptr<NetEvent> event) {
    // Whatever an earlier answer said belongs to that answer.
    event->errorMessage.reset();
    if (env_.isOffline && env_.isOffline()) {
        OnFailedSendMessage(RequestState::Aborted, std::move(event));
        return;
    }
    // While the store has messages, new ones may not overtake them. A new must-send message is
    // parked behind the stored ones; one from the store passes, and so does a plain one once the
    // start-up re-send gave up.
    const bool storeBusy = IsSyncingOfflineData || !mustSendMsgQ.empty();
    const bool passesWhileStoreWaits = storeResendGaveUp && !event->isMustSend;
    if (storeBusy && !event->isFromFailedCache && !passesWhileStoreWaits) {
        OnFailedSendMessage(RequestState::Queued, std::move(event));
        return;
    }
    // Counted only past the gate, since a message held back gets no answer to count it down again.
    ++nSendRecvCounter;
    SendMessageToServer(std::move(event), NetworkDefines::NET_DEFAULT_CONNECTION_TIMEOUT,
                        NetworkDefines::NET_DEFAULT_TIMEOUT);
}

void NetworkCore::SendMessageToServer(std::shared_ptr<NetEvent> event, int32_t connectionTimeout,
                                      int32_t timeout) {
    // Taken at each send and before the text is made, so a stored message sent again after a new
    // login carries the new session token.
    if (env_.sessionToken)
        event->session_token = env_.sessionToken();
    std::string body = event->ToJsonText();
    const float start = env_.realtime ? env_.realtime() : 0.f;
    const std::string url = (env_.serverAddress ? env_.serverAddress() : std::string()) + event->uri;
    std::weak_ptr<bool> alive = alive_;
    transport_->PostJson(url, std::move(body), connectionTimeout, timeout,
                         [this, alive, event, start](const engine::HttpResponse& response) {
                             // The core may be destroyed while the request is out; the expired
                             // pointer then stops the callback from using it.
                             if (!alive.expired())
                                 OnRequestFinished(response, event, start);
                         });
}

void NetworkCore::OnRequestFinished(const engine::HttpResponse& response, std::shared_ptr<NetEvent> event,
                                    float startTime) {
    if (event->messageType == Enum_NetMessageType::ping)
        return;
    --nSendRecvCounter;
    const float now = env_.realtime ? env_.realtime() : 0.f;
    const RequestState state = StateOf(response);
    const std::string typeName = ToString(event->messageType);
    switch (state) {
        case RequestState::Finished:
            // Success needs a body as well, because the continuation has to read its reply from
            // it. A 200 with an empty body goes on to the failure path.
            if (IsSuccessStatus(response.status) && !response.body.empty()) {
                OnSuccessSendMessage(response.body, std::move(event));
                return;
            }
            if (IsSuccessStatus(response.status))
                myLog.LogError("Finished but response is null : {0}", typeName);
            else
                myLog.LogError("Error : {0}, {1}, {2}", response.error, NetLogText::Redact(response.body),
                               response.status);
            break;
        case RequestState::Error:
            myLog.LogError("{0} : Error - {1}", typeName,
                           response.error.empty() ? std::string("No Exception") : response.error);
            break;
        case RequestState::Aborted:
            myLog.LogError("Aborted : " + typeName);
            break;
        case RequestState::ConnectionTimedOut:
            myLog.LogError("ConnectionTimedOut : " + typeName);
            break;
        default:
            break;
    }
    myLog.LogError("{0} failed to recv message (delay:{1})", event->ClassName(), now - startTime);
    // Set for any failure arriving here, even without a body, while messages stopped at the gate
    // have none. The failure handler relies on that difference.
    event->errorMessage = ReadErrorBody(response.body);
    OnFailedSendMessage(state, std::move(event));
}

// An answer from the server proves that the line and the session work, so the failure count and
// both session flags start afresh.
void NetworkCore::OnSuccessSendMessage(const std::string& text, std::shared_ptr<NetEvent> event) {
    ContinuousSendFailCount = 0;
    unauthorizedResetDone = false;
    storeWaitsForLogin = false;
    if (event->isFromFailedCache) {
        // Index 0 marks the device registration, which has no entry in the store to remove.
        if (event->messageIdx != 0)
            RemoveFromTheMustSendMsgQ(event->messageIdx);
        else
            IsSyncingOfflineData = false;  // the device registration: it stands for the store
    }
    // Runs last: the message has left the store by now, so a save or a new send made inside the
    // continuation no longer meets it.
    if (event->onSuccess)
        event->onSuccess(text);
}

// True means the code is not fatal.
bool NetworkCore::CheckErrorCode(int32_t code) {
    return code != static_cast<int32_t>(Enum_NetErrorCode::QuorvelError) &&
           code != static_cast<int32_t>(Enum_NetErrorCode::FatalError);
}

// First judges the server's error, if there is one, and then settles what happens to the message.
// Fatal errors and readable refusals of messages not from the store return early. Stored messages
// end at the isFromFailedCache check, and the others are retried or parked.
void NetworkCore::OnFailedSendMessage(RequestState state, std::shared_ptr<NetEvent> event) {
    myLog.LogError("OnFailedSendMessage : {0}, {1}", ToString(state), event->ClassName());
    // The device registration also carries isFromFailedCache but has index 0, so it does not count
    // as stored.
    const bool stored = event->isFromFailedCache && event->messageIdx != 0;
    // Only Finished means that the server itself spoke. Without this, a broken connection could be
    // mistaken for a refusal.
    const bool answered = state == RequestState::Finished;

    if (event->errorMessage) {
        const NetErrorMessage error = *event->errorMessage;
        if (!CheckErrorCode(error.error)) {
            if (!stored) {
                // A must-send message is dropped here: its caller hears that it was refused.
                if (event->isMustSend) {
                    // Moved out and the others cleared before the call, so no continuation of this
                    // event can run a second time.
                    auto onRefused = std::move(event->onRefused);
                    event->onSuccess = nullptr;
                    event->onFailed = nullptr;
                    if (onRefused)
                        onRefused(error);
                }
                DoFitalErrorAction(error);
                return;
            }
            myLog.LogError("메시지 버림: {0} {1}", error.error, error.error_name);
            // A stored message with a fatal error is set aside without the popup, so that one old
            // message cannot stop the game at each start.
            Quarantine(event, "fatal error " + std::to_string(error.error));
        } else if (answered && error.error == kUnauthorized) {
            if (stored) {
                // The session is stale; the login renews it and the pump sends this again.
                storeWaitsForLogin = true;
            } else if (!unauthorizedResetDone) {
                // Several requests may fail on the same stale session. The flag lets only the
                // first restart the game, until a success clears it.
                unauthorizedResetDone = true;
                if (hooks_.resetAndRestartGame)
                    hooks_.resetAndRestartGame();
                else
                    myLog.LogError("ResetAndRestartGame is not installed");
            }
        } else if (answered && stored && error.error == kEventConflict) {
            // The server applied another message under this id and keeps it: sending this one
            // again can never succeed, so it is set aside at once, where it can be read.
            myLog.LogError(
                "Event id conflict: {0} #{1} was not applied (the server keeps the first message "
                "with its id)",
                event->ClassName(), event->messageIdx);
            Quarantine(event, "event id conflict");
        } else if (answered && stored) {
            // Only answered failures count, so being without a network does not bring a stored
            // message closer to quarantine. An unreadable answer does count.
            ++event->answeredFailCount;
            if (event->answeredFailCount >= NetworkDefines::NET_QUARANTINE_AFTER_ANSWERED_FAILURES)
                Quarantine(event, "refused " + std::to_string(event->answeredFailCount) +
                                      " times, last error " + std::to_string(error.error));
        } else if (answered && error.error != kUnreadable) {
            if (error.error == kEventConflict)
                myLog.LogError(
                    "Event id conflict: {0} #{1} was not applied (the server keeps the first message "
                    "with its id)",
                    event->ClassName(), event->messageIdx);
            // Delivered and refused: nothing is left to deliver or to grant.
            ++nSendFailCount;
            ++ContinuousSendFailCount;
            auto onRefused = std::move(event->onRefused);
            auto onFailed = std::move(event->onFailed);
            event->onSuccess = nullptr;
            if (event->isFromFailedCache)
                IsSyncingOfflineData = false;
            // The failure continuation of a must-send message means "kept in the store", which a
            // refused message is not.
            if (onRefused)
                onRefused(error);
            else if (onFailed && !event->isMustSend)
                onFailed();
            myLog.LogError("message refused : {0} {1}", error.error, error.error_name);
            return;
        }
    }
    if (state == RequestState::ConnectionTimedOut && hooks_.showConnectionLost)
        hooks_.showConnectionLost();

    ++nSendFailCount;
    ++ContinuousSendFailCount;

    // The message is still in the store; clearing the flag lets the next flush take it again, as
    // its index is still the lowest.
    if (event->isFromFailedCache) {
        IsSyncingOfflineData = false;
        return;
    }
    if (env_.isOffline && env_.isOffline()) {
        // Moved out so that it runs once only. onSuccess stays in place and can still run when the
        // parked message is delivered later.
        if (auto onFailed = std::move(event->onFailed))
            onFailed();
        Park(event);
        return;
    }
    // Asked before onFailed runs, so the caller does not hear of a failure while attempts remain.
    if (IsNeedToRetry(state, *event)) {
        myLog.LogError("try to send message again : {0}", event->retryCount);
        // Passes the gate again: if the store became busy meanwhile, the message is parked as
        // Queued and not sent.
        SendToServer(event);
        return;
    }
    if (auto onFailed = std::move(event->onFailed))
        onFailed();
    Park(event);
    myLog.LogError("send message failed : {0}", event->retryCount);
}

// Also counts the attempt in the event, so call it once per failure. With a limit of n, a message
// goes out at most n + 1 times.
bool NetworkCore::IsNeedToRetry(RequestState state, NetEvent& event) {
    switch (state) {
        case RequestState::Queued:
        // The server has answered, so the same request at once would hardly fare better; Queued
        // and Aborted messages would meet the same gate again.
        case RequestState::Finished:
        case RequestState::Aborted:
            return false;
        case RequestState::Error:
        case RequestState::ConnectionTimedOut:
        case RequestState::TimedOut:
            if (event.retryCount < NetworkDefines::NET_DefaultRetryCount) {
                ++event.retryCount;
                return true;
            }
            return false;
        default:
            myLog.LogError("!!! important !!! IsNeedToRetry error : {0}, {1}", ToString(state),
                           event.ClassName());
            return false;
    }
}

void NetworkCore::DoFitalErrorAction(const NetErrorMessage& error) {
    if (hooks_.closeLoadingBlocker)
        hooks_.closeLoadingBlocker();
    myLog.LogError("Fatal error: {0} {1}", error.error, error.error_name);
    const std::string message = FormatComposite("Fatal error: {0} {1}", error.error, error.error_name);
    if (hooks_.showFatalError) {
        NetworkHooks* hooks = &hooks_;
        // The callback looks up resetAndRestartGame when it runs, so a hook installed while the
        // popup is open is used.
        hooks_.showFatalError(message, [hooks] {
            if (hooks->resetAndRestartGame)
                hooks->resetAndRestartGame();
        });
    }
}

// What IfNeedSetAsMustSend turns down is dropped here; its onFailed has run already.
void NetworkCore::Park(const std::shared_ptr<NetEvent>& event) {
    if (event->IfNeedSetAsMustSend())
        EnqueueFailedMessage(event);
}

void NetworkCore::EnqueueFailedMessage(std::shared_ptr<NetEvent> event) {
    std::lock_guard lock(MustSendLockObj);
    const int32_t index = event->messageIdx;
    // emplace keeps the entry that is there: a second message with the same index does not replace
    // the first.
    mustSendMsgQ.emplace(index, std::move(event));
}

void NetworkCore::RemoveFromTheMustSendMsgQ(int32_t messageIdx) {
    {
        std::lock_guard lock(MustSendLockObj);
        if (mustSendMsgQ.erase(messageIdx) == 0)
            myLog.LogError("mustSendMsgQ does not contains " + std::to_string(messageIdx));
        // With the store empty the exception for plain messages ends, and the gate holds them back
        // again as soon as something is parked.
        if (mustSendMsgQ.empty())
            storeResendGaveUp = false;
    }
    // Cleared even when the index was not found, as the send it stood for is over.
    IsSyncingOfflineData = false;
}

// The message is written to the quarantine file first and then leaves the store, also when the
// write failed, so that it does not block those behind it.
void NetworkCore::Quarantine(const std::shared_ptr<NetEvent>& event, const std::string& reason) {
    const auto path = engine::Assets::PersistentDataPath() / NetworkDefines::NET_QUARANTINE_FILE;
    auto written = MustSendQueueData::AppendToQuarantine(path, *event, reason);
    myLog.LogError("Quarantined stored message {0} #{1}: {2}{3}", event->ClassName(), event->messageIdx,
                   reason,
                   written ? std::string() : " (quarantine file not written: " + written.error() + ")");
    RemoveFromTheMustSendMsgQ(event->messageIdx);
}

// Must-send messages still in the queue are saved with the store, since closing the app would lose
// them. With 3 and 5 stored and a must-send 7 and a plain 8 queued, the result is 3, 5, 7.
std::vector<std::shared_ptr<NetEvent>> NetworkCore::CheckAndSaveUnsentMessages() const {
    std::vector<std::shared_ptr<NetEvent>> events;
    for (const auto& [index, event] : mustSendMsgQ) events.push_back(event);
    for (const auto& event : sendMsgQ)
        if (event->isMustSend && !event->isFromFailedCache && !mustSendMsgQ.contains(event->messageIdx))
            events.push_back(event);
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a->messageIdx < b->messageIdx; });
    return events;
}

std::string NetworkCore::GetUnsentQueueData(std::vector<std::string>& classNames) {
    return MustSendQueueData::GetJSonString(CheckAndSaveUnsentMessages(), classNames);
}

// Replaces the whole store, so it belongs before messages are sent. Returns the number loaded;
// firstTvUid is left as it was when there are none.
int32_t NetworkCore::InitMustSendQueueData(const std::string& eventsText, const std::string& classNamesText,
                                           std::string& firstTvUid) {
    if (eventsText.empty()) {
        mustSendMsgQ.clear();
        return 0;
    }
    std::vector<std::string> problems;
    mustSendMsgQ = MustSendQueueData::ToDic(eventsText, classNamesText, &problems);
    // Problems are only logged; the entries that ToDic could read are still used.
    for (const std::string& problem : problems) myLog.LogError("Decryption error : {0}", problem);
    if (!mustSendMsgQ.empty()) {
        // Raised to the highest stored index, for example to at least 9 with 4 and 9 stored.
        // Otherwise a new message could get a stored number, and emplace would then not keep it.
        indexer = std::max(indexer, mustSendMsgQ.rbegin()->first);
        firstTvUid = mustSendMsgQ.begin()->second->tv_uid;
    }
    return static_cast<int32_t>(mustSendMsgQ.size());
}

// Clears memory only; the store files keep their text until the next save. Numbering can start
// over because no stored index is left to collide with.
void NetworkCore::ClearUnsentMessages() {
    mustSendMsgQ.clear();
    indexer = NetworkDefines::NET_StartIndex;
    storeResendGaveUp = false;
}

// Overwrites the id in every stored message, also where one was set, so the whole store goes to
// one player. Messages in sendMsgQ are not changed.
void NetworkCore::UpdateTV_UIDForUnsentMessages(const std::string& tvUid) {
    std::lock_guard lock(MustSendLockObj);
    for (auto& [index, event] : mustSendMsgQ) event->tv_uid = tvUid;
}

// Lets a failure outside the gate count towards the limits that slow the flush and end the
// start-up re-send.
void NetworkCore::AddFailCount() {
    ++nSendFailCount;
    ++ContinuousSendFailCount;
}

}  // namespace VexaFramework::Network
