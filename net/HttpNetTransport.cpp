/*
 * Passes a JSON POST on to the HTTP client service of the world that is current when the call is
 * made, with both timeouts and the content type set as request options.
 */
#include "net/HttpNetTransport.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/io/HttpClient.h"

namespace VexaFramework::Network {

void HttpNetTransport::PostJson(const std::string& url, std::string body, double connectTimeoutSeconds,
                                double timeoutSeconds,
                                std::function<void(const engine::HttpResponse&)> done) {
    auto http = engine::World::Current().GetService<engine::HttpClient>();
    engine::HttpOptions options;
    options.headers.emplace_back("Content-Type", "application/json");
    options.connectTimeout = connectTimeoutSeconds;
    options.timeout = timeoutSeconds;
    // Moved, since this call has no further use for them.
    http->PostJson(url, std::move(body), std::move(options), std::move(done));
}

}  // namespace VexaFramework::Network
