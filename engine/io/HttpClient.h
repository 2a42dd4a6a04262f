#pragma once
// HTTP over libcurl's multi interface, driven by the frame loop: no thread of ours, no blocking.
//
//   auto http = world.GetService<HttpClient>();     // pumped once per frame at FramePhase::Input
//   http->PostJson(url, body, {.headers = {}, .connectTimeout = 8, .timeout = 5},
//                  [](const HttpResponse& r) { if (r.ok()) use(r.body); else log(r.error); });
//
// Promises:
// - every callback runs on the main thread from Pump(), at most once per request, and never inside
//   the call that started the request (a request that fails at once still reports on the next
//   pump);
// - a callback may start or cancel requests; what it starts is handled from the next pump on;
// - the reply says which failure happened (HttpFailure); HTTP statuses 2xx and 304 are success;
// - while the device is offline (Reachability), requests fail with Offline on the next pump,
//   those in flight included;
// - destroying the client drops every request without calling back.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/HttpTypes.h"

namespace engine {

class World;

class HttpClient {
public:
    // Pumped by the world once per frame (FramePhase::Input).
    explicit HttpClient(World& world);
    // Pumped by the owner.
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestId Send(HttpRequest request, HttpCallback done);

    HttpRequestId Get(std::string url, HttpOptions options, HttpCallback done);
    // POST of a JSON text; "Content-Type: application/json" unless the options set one.
    HttpRequestId PostJson(std::string url, std::string json, HttpOptions options, HttpCallback done);
    // POST of form fields, application/x-www-form-urlencoded, in the given order.
    HttpRequestId PostForm(std::string url, const std::vector<std::pair<std::string, std::string>>& fields,
                           HttpOptions options, HttpCallback done);
    HttpRequestId Download(std::string url, std::filesystem::path file, HttpOptions options,
                           std::function<void(uint64_t received, uint64_t total)> onProgress,
                           HttpCallback done);

    // Stops a request. With `notify` its callback reports Cancelled on the next pump; without,
    // it is never called. False when the request is unknown or already reported.
    bool Cancel(HttpRequestId id, bool notify = true);
    bool IsActive(HttpRequestId id) const;
    size_t activeCount() const;

    // Runs `fn` on the next pump, after the replies of that pump: for services that answer from a
    // cache but keep the promise of never calling back inside the starting call.
    void Defer(std::function<void()> fn);

    // Moves transfers on and delivers what finished. A nested call (from a callback) does nothing.
    void Pump();
    // Waits up to `maxMilliseconds` for network activity (headless loops and tests, instead of
    // spinning); returns at once when nothing is in flight.
    void WaitForActivity(int maxMilliseconds);

    // Headless runs that must repeat: each pump waits up to `maxSeconds` for every transfer in
    // flight to finish before it delivers, so that a reply reaches the game in the frame after
    // its request whatever the server's speed. 0 (the default) never waits.
    void SetSettleEachPump(double maxSeconds) { settleSeconds_ = maxSeconds; }

    static std::string UrlEncode(std::string_view text);

private:
    struct Transfer;
    void Start(Transfer& t);
    void Finish(Transfer& t, HttpResponse response);
    void Complete(Transfer& t, int curlCode);
    void Release(Transfer& t);

    World* world_ = nullptr;
    uint64_t hook_ = 0;
    void* multi_ = nullptr;
    HttpRequestId nextId_ = 1;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::function<void()>> deferred_;
    bool pumping_ = false;
    double settleSeconds_ = 0;
};

}  // namespace engine
