#pragma once
// Requests and replies of the HTTP client (engine/HttpClient.h).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using HttpRequestId = uint64_t;
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What went wrong with a request; `None` means a reply with a success status arrived.
enum class HttpFailure : int32_t {
    None = 0,
    Offline = 1,         // the device is offline: nothing was sent
    ConnectTimeout = 2,  // no connection within the connect time-out
    Timeout = 3,         // connected, but the reply did not end within the request time-out
    HttpStatus = 4,      // a reply with a status other than 2xx or 304 (its body is kept)
    Transport = 5,       // refused, reset, DNS, TLS, a reply too large, a bad address...
    Cancelled = 6,       // Cancel() with notification
    FileError = 7,       // a download could not be written
};

const char* HttpFailureName(HttpFailure failure);

struct HttpOptions {
    HttpHeaders headers;
    // Seconds to make the connection (0: libcurl's default of 300 s).
    double connectTimeout = 0;
    // Seconds from the connection to the end of the reply (0: no limit).
    double timeout = 0;
    bool followRedirects = false;
    // file:// addresses (reading shipped files through the same road); off for anything else.
    bool allowFileUrls = false;
    // A reply body kept in memory larger than this fails as Transport.
    size_t maxBodyBytes = size_t(64) << 20;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    HttpOptions options;
    // When set, a successful reply's body goes to this file (written as "<file>.part" and
    // renamed when complete); an error reply's body stays in memory.
    std::filesystem::path downloadPath;
    // Bytes received so far and the total (0 when the server did not say), called from the pump.
    std::function<void(uint64_t received, uint64_t total)> onProgress;
};

struct HttpResponse {
    HttpFailure failure = HttpFailure::None;
    int32_t status = 0;  // 0 when no reply arrived
    std::string body;    // empty for a completed download
    std::string error;   // what went wrong, for the log
    double seconds = 0;  // from the start of the request
    bool ok() const { return failure == HttpFailure::None; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

}  // namespace engine
