#pragma once
// How the network layer puts a POST on the wire. The game uses the engine's HTTP client
// (HttpNetTransport); tests script replies through their own transport.
#include <functional>
#include <string>

#include "engine/io/HttpTypes.h"

namespace VexaFramework::Network {

class INetTransport {
public:
    virtual ~INetTransport() = default;
    // Posts `body` as "application/json" to `url`. `done` runs once, on the main thread, never
    // inside this call.
    virtual void PostJson(const std::string& url, std::string body, double connectTimeoutSeconds,
                          double timeoutSeconds, std::function<void(const engine::HttpResponse&)> done) = 0;
};

}  // namespace VexaFramework::Network
