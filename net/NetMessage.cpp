/*
 * Builds an envelope from type and address suffix; the rest keeps its defaults.
 */
#include "net/NetMessage.h"

#include <utility>

namespace VexaFramework::Network {

NetMessage::NetMessage(Enum_NetMessageType messageType, std::string suffixUri)
    : messageType(messageType), uri(std::move(suffixUri)) {}

}  // namespace VexaFramework::Network
