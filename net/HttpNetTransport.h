#pragma once
// The network layer's road through the engine's HTTP client of the current world (pumped by the
// frame loop).
#include "net/INetTransport.h"

namespace VexaFramework::Network {

class HttpNetTransport : public INetTransport {
public:
    void PostJson(const std::string& url, std::string body, double connectTimeoutSeconds,
                  double timeoutSeconds, std::function<void(const engine::HttpResponse&)> done) override;
};

}  // namespace VexaFramework::Network
