/*
 * Holds an event's construction, its two state changes and its JSON text. Parking acts when
 * `isMustSend` is set and cancelling when it is not, so the flag decides which of the two an event
 * can take.
 */
#include "net/NetEvent.h"

#include <utility>

#include "engine/io/Json.h"

namespace VexaFramework::Network {

NetEvent::NetEvent(bool isMustSend, Enum_NetMessageType messageType, std::string suffixUri,
                   std::function<void(const std::string&)> onSuccess, std::function<void()> onFailed)
    : NetMessage(messageType, std::move(suffixUri)),
      isMustSend(isMustSend),
      onSuccess(std::move(onSuccess)),
      onFailed(std::move(onFailed)) {}

bool NetEvent::IfNeedSetAsMustSend() {
    if (!isMustSend || isFromFailedCache)
        return false;
    onSuccess = nullptr;
    onFailed = nullptr;
    onRefused = nullptr;
    // Makes a second call return false; `isMustSend` itself stays set.
    isFromFailedCache = true;
    return true;
}

bool NetEvent::CancelCalling() {
    if (isMustSend)
        return false;
    retryCount = 0;
    onSuccess = nullptr;
    onFailed = nullptr;
    onRefused = nullptr;
    return true;
}

nlohmann::ordered_json NetEvent::ToJson() const {
    // Converts by static type, so this yields just the envelope and `isFromFailedCache`;
    // NetEventOf overrides it to add a class's own fields.
    return *this;
}

std::string NetEvent::ToJsonText() const {
    return engine::Json::Dump(ToJson());
}

}  // namespace VexaFramework::Network
