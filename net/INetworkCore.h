/*
 * An abstract queue of network messages: events are handed in as shared pointers, an update call
 * drives it, and the unsent ones are exchanged as text plus class names.
 */
#pragma once
// The network core's face towards the network client.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/NetEvent.h"

namespace VexaFramework::Network {

class INetworkCore {
public:
    // Lets an implementation be deleted through this interface.
    virtual ~INetworkCore() = default;
    virtual void EnqueueNetworkMessage(std::shared_ptr<NetEvent> event) = 0;
    virtual void UpdateNetwork() = 0;
    virtual std::string GetUnsentQueueData(std::vector<std::string>& classNames) = 0;
    virtual int32_t InitMustSendQueueData(const std::string& eventsText, const std::string& classNamesText,
                                          std::string& firstTvUid) = 0;
};

}  // namespace VexaFramework::Network
