#pragma once
// One operation per server message. Each builds its request, attaches what success and failure
// do to the game's data, and hands it to the network client on the message's road; the caller
// hears the outcome through its continuation. No state: the operations reach the one client.
#include <functional>
#include <string>

#include "net/NetworkCore.h"

namespace VexaFramework::Network {

class NetworkMessageFunctions {
public:
    // Device registration (direct road, passes the gate as a stored message): the answer is the
    // new player id, or "restart" with the id of the player the device already belongs to.
    static void Net_AuthDevice(std::function<void(const AuthDeviceAnswer&)> onComplete);
};

}  // namespace VexaFramework::Network
