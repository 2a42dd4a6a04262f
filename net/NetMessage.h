#pragma once
// The request envelope every server message carries. The two members after `device` are ours:
// `eventId` makes a must-send message unique for the server (it applies one id once), and
// `session_token` is the secret of the login that the server checks against `tv_uid`.
#include <cstdint>
#include <string>

#include "engine/io/Json.h"
#include "net/NetEnums.h"

namespace VexaFramework::Network {

class NetMessage {
public:
    NetMessage() = default;
    NetMessage(Enum_NetMessageType messageType, std::string suffixUri);
    virtual ~NetMessage() = default;
    NetMessage(const NetMessage&) = default;
    NetMessage& operator=(const NetMessage&) = default;

    int32_t messageIdx = 0;
    Enum_NetMessageType messageType = Enum_NetMessageType::ping;
    int32_t version = 0;
    std::string uri;
    std::string tv_uid;
    std::string device_id;
    std::string device = "android";
    std::string eventId;
    std::string session_token;
};
NESTWELL_JSON(NetMessage, messageIdx, messageType, version, uri, tv_uid, device_id, device, eventId,
              session_token)

}  // namespace VexaFramework::Network
