/*
 * Runs HTTP requests as entries in a map that one libcurl multi handle moves forward. A request
 * passes from Send to Start, which configures an easy handle; Pump then drives libcurl, Complete
 * turns its result into a reply, and Finish stores that reply and frees the handle. Finish never
 * calls back: a finished entry waits in the map for the delivery part of Pump. libcurl holds raw
 * pointers into an entry, so entries live on the heap at a fixed address and are released before
 * the multi handle goes.
 */
#include "engine/io/HttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/World.h"
#include "engine/io/Reachability.h"

namespace engine {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// The switch has no default; "Unknown" answers only for an integer cast to the enum that matches
// no enumerator.
const char* HttpFailureName(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::None:
            return "None";
        case HttpFailure::Offline:
            return "Offline";
        case HttpFailure::ConnectTimeout:
            return "ConnectTimeout";
        case HttpFailure::Timeout:
            return "Timeout";
        case HttpFailure::HttpStatus:
            return "HttpStatus";
        case HttpFailure::Transport:
            return "Transport";
        case HttpFailure::Cancelled:
            return "Cancelled";
        case HttpFailure::FileError:
            return "FileError";
    }
    return "Unknown";
}

// Everything one request needs until its reply is delivered. libcurl keeps pointers to this
// object, its error buffer, its header list and its request body, so none of them may move or die
// while the easy handle exists.
struct HttpClient::Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    HttpCallback done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool finished = false;
    HttpResponse response;
    std::string body;
    FILE* file = nullptr;
    fs::path partPath;
    bool bodyTooLarge = false;
    bool fileFailed = false;
    SteadyClock::time_point started;
    // Stays empty until Pump sees that the connection was made; the request time-out counts from
    // here, not from the start.
    std::optional<SteadyClock::time_point> connectedAt;
    uint64_t received = 0, total = 0;
    // The maximum value stands for "nothing reported yet", so the first real counts always differ
    // from it.
    uint64_t reportedReceived = UINT64_MAX, reportedTotal = UINT64_MAX;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

// libcurl's global set-up must come before other libcurl calls; the once flag lets any number of
// clients be constructed.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A redirect that is not followed, such as 301, is no success and ends as HttpStatus.
bool SuccessStatus(long status) {
    return (status >= 200 && status <= 299) || status == 304;
}

bool IsFileUrl(const std::string& url) {
    return url.size() >= 7 && (url.compare(0, 7, "file://") == 0 || url.compare(0, 7, "FILE://") == 0);
}

double SecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

}  // namespace

HttpClient::HttpClient() {
    GlobalInit();
    multi_ = curl_multi_init();
}

// The hook captures this object, so the destructor has to remove it, and the world must outlive
// the client.
HttpClient::HttpClient(World& world) : HttpClient() {
    world_ = &world;
    hook_ = world.AddHook(FramePhase::Input, [this] { Pump(); });
}

HttpClient::~HttpClient() {
    if (world_)
        world_->RemoveHook(hook_);
    // Releasing takes each easy handle out of the multi handle, so it must happen before the multi
    // handle is cleaned up. No callback runs here.
    for (auto& [id, t] : transfers_) Release(*t);
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::string HttpClient::UrlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: a negative char would give a negative index into the digit table.
    // A space (0x20) becomes "%20", and the two UTF-8 bytes C3 A9 become "%C3%A9".
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

HttpRequestId HttpClient::Send(HttpRequest request, HttpCallback done) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->request = std::move(request);
    t->done = std::move(done);
    t->started = SteadyClock::now();
    auto id = t->id;
    Transfer& ref = *t;
    // The entry goes into the map before Start, because Start may finish it at once and Pump finds
    // the stored reply only through the map.
    transfers_.emplace(id, std::move(t));
    Start(ref);
    return id;
}

HttpRequestId HttpClient::Get(std::string url, HttpOptions options, HttpCallback done) {
    HttpRequest r;
    r.url = std::move(url);
    r.options = std::move(options);
    return Send(std::move(r), std::move(done));
}

HttpRequestId HttpClient::PostJson(std::string url, std::string json, HttpOptions options,
                                   HttpCallback done) {
    HttpRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.body = std::move(json);
    bool typed = false;
    for (auto& [name, value] : options.headers)
        if (curl_strequal(name.c_str(), "Content-Type"))
            typed = true;
    if (!typed)
        options.headers.emplace_back("Content-Type", "application/json");
    r.options = std::move(options);
    return Send(std::move(r), std::move(done));
}

HttpRequestId HttpClient::PostForm(std::string url,
                                   const std::vector<std::pair<std::string, std::string>>& fields,
                                   HttpOptions options, HttpCallback done) {
    HttpRequest r;
    r.method = "POST";
    r.url = std::move(url);
    for (const auto& [name, value] : fields) {
        // The body is empty only before the first field, since each field adds at least "=".
        // Fields a = "1 2" and b = "&" give "a=1%202&b=%26".
        if (!r.body.empty())
            r.body += '&';
        r.body += UrlEncode(name) + "=" + UrlEncode(value);
    }
    options.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    r.options = std::move(options);
    return Send(std::move(r), std::move(done));
}

HttpRequestId HttpClient::Download(std::string url, fs::path file, HttpOptions options,
                                   std::function<void(uint64_t, uint64_t)> onProgress, HttpCallback done) {
    HttpRequest r;
    r.url = std::move(url);
    r.options = std::move(options);
    r.downloadPath = std::move(file);
    r.onProgress = std::move(onProgress);
    return Send(std::move(r), std::move(done));
}

// Sets up the easy handle and hands it to the multi handle; no bytes move until Pump performs.
// Failures found here go through Finish, so they too are reported by a later delivery.
void HttpClient::Start(Transfer& t) {
    if (!Reachability::IsReachable()) {
        HttpResponse r;
        r.failure = HttpFailure::Offline;
        r.error = "the device is offline";
        Finish(t, std::move(r));
        return;
    }
    const auto& o = t.request.options;
    if (!t.request.downloadPath.empty()) {
        t.partPath = t.request.downloadPath;
        t.partPath += ".part";
        std::error_code ec;
        if (t.partPath.has_parent_path())
            fs::create_directories(t.partPath.parent_path(), ec);
    }
    // Returning fewer bytes than were given makes libcurl abort the transfer with a write error.
    // The flags set before each "return 0" let Complete tell a disk failure from an oversized
    // reply.
    curl_write_callback writeBody = [](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* t = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        bool toFile = false;
        if (!t->request.downloadPath.empty()) {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            // Only a successful reply goes to the file, so an error page never lands in the
            // download. A file address has no HTTP status and reads as 0, hence the second test.
            toFile = SuccessStatus(status) || (status == 0 && IsFileUrl(t->request.url));
        }
        if (toFile) {
            if (!t->file) {
                t->file = std::fopen(t->partPath.c_str(), "wb");
                if (!t->file) {
                    t->fileFailed = true;
                    return 0;
                }
            }
            if (std::fwrite(data, 1, bytes, t->file) != bytes) {
                t->fileFailed = true;
                return 0;
            }
            return bytes;
        }
        // With a limit of 10 bytes and 8 already held, a chunk of 2 fits, while a chunk of 3 makes
        // 11 and aborts.
        if (t->body.size() + bytes > t->request.options.maxBodyBytes) {
            t->bodyTooLarge = true;
            return 0;
        }
        t->body.append(data, bytes);
        return bytes;
    };
    // Only records the counts; the caller's progress function runs later, from Pump, outside
    // libcurl. Returning 0 lets the transfer go on.
    curl_xferinfo_callback progress = [](void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t,
                                         curl_off_t) -> int {
        auto* t = static_cast<Transfer*>(user);
        t->received = uint64_t(dlNow);
        t->total = uint64_t(dlTotal);
        return 0;
    };
    CURL* e = curl_easy_init();
    t.easy = e;
    // Lets Pump get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // libcurl leaves the progress callback off by default; it has to be switched on here for the
    // counts to arrive.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, o.allowFileUrls ? "http,https,file" : "http,https");
    // Redirects are held to the web protocols even when file addresses are allowed, so a server
    // cannot send a request on to a local file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, o.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (o.connectTimeout > 0)
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(o.connectTimeout * 1000));
    for (const auto& [name, value] : o.headers)
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    // A header name with nothing after the colon removes that header, so a larger POST does not
    // pause for a "100 Continue" answer.
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    if (t.request.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        if (t.request.method == "POST")
            curl_easy_setopt(e, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.request.method.c_str());
        // A POST sets its size even when the body is empty; otherwise libcurl would look for data
        // through its read callback. Other methods send a body only when there is one.
        if (t.request.method == "POST" || !t.request.body.empty()) {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.request.body.size()));
            // libcurl does not copy this data, so the request body must stay unchanged until
            // Release.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
        }
    }
    t.started = SteadyClock::now();
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        HttpResponse r;
        r.failure = HttpFailure::Transport;
        r.error = "cannot start the request";
        Finish(t, std::move(r));
    }
}

// Frees what the transfer holds and may run more than once, as each handle is cleared after use.
// The easy handle goes before the header list it points to, and the file is closed before its
// partial copy is removed. After a successful download the rename has already taken the partial
// file away, so the removal finds nothing.
void HttpClient::Release(Transfer& t) {
    if (t.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headers) {
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }
    if (t.file) {
        std::fclose(t.file);
        t.file = nullptr;
    }
    if (!t.partPath.empty()) {
        std::error_code ec;
        fs::remove(t.partPath, ec);
    }
}

void HttpClient::Finish(Transfer& t, HttpResponse response) {
    response.seconds = SecondsSince(t.started);
    t.response = std::move(response);
    t.finished = true;
    Release(t);
}

// Turns libcurl's result into a reply while the easy handle still exists, since status and connect
// time are read from it; Finish at the end frees it.
void HttpClient::Complete(Transfer& t, int curlCode) {
    HttpResponse r;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    bool fileUrl = IsFileUrl(t.request.url);
    if (fileUrl && status == 0 && curlCode == CURLE_OK)
        status = 200;
    r.status = int32_t(status);
    auto code = static_cast<CURLcode>(curlCode);
    // These flags come before the libcurl code, which would show both cases merely as a write
    // error.
    if (t.fileFailed) {
        r.failure = HttpFailure::FileError;
        r.error = "cannot write " + t.partPath.string();
    } else if (t.bodyTooLarge) {
        r.failure = HttpFailure::Transport;
        r.error = "reply larger than " + std::to_string(t.request.options.maxBodyBytes) + " bytes";
    } else if (code == CURLE_OK) {
        if (SuccessStatus(status)) {
            if (!t.request.downloadPath.empty()) {
                if (!t.file)
                    t.file = std::fopen(t.partPath.c_str(), "wb");  // an empty reply is an empty file
                // Flushing brings out write errors still held in the buffer, so a file that failed
                // to reach the disk is not renamed over the target.
                bool ok = t.file && std::fflush(t.file) == 0;
                if (t.file)
                    std::fclose(t.file);
                t.file = nullptr;
                std::error_code ec;
                if (ok)
                    fs::rename(t.partPath, t.request.downloadPath, ec);
                if (!ok || ec) {
                    r.failure = HttpFailure::FileError;
                    r.error = "cannot write " + t.request.downloadPath.string();
                }
            } else {
                r.body = std::move(t.body);
            }
        } else {
            r.failure = HttpFailure::HttpStatus;
            r.error = "HTTP status " + std::to_string(status);
            r.body = std::move(t.body);
        }
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        curl_off_t connected = 0;
        curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connected);
        // A connect time of 0 means that no connection was ever made; anything above it means the
        // time ran out later.
        r.failure = connected > 0 ? HttpFailure::Timeout : HttpFailure::ConnectTimeout;
        r.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    } else {
        r.failure = HttpFailure::Transport;
        r.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    }
    Finish(t, std::move(r));
}

// Without notice the entry is erased at once, even from inside a callback, which is why Pump looks
// ids up again. With notice, a reply that has finished but not been delivered is replaced by
// Cancelled.
bool HttpClient::Cancel(HttpRequestId id, bool notify) {
    auto it = transfers_.find(id);
    if (it == transfers_.end())
        return false;
    if (!notify) {
        Release(*it->second);
        transfers_.erase(it);
        return true;
    }
    HttpResponse r;
    r.failure = HttpFailure::Cancelled;
    r.error = "cancelled";
    Finish(*it->second, std::move(r));
    return true;
}

// True also for a finished request whose callback has not run yet; false inside its own callback.
bool HttpClient::IsActive(HttpRequestId id) const {
    return transfers_.count(id) != 0;
}
size_t HttpClient::activeCount() const {
    return transfers_.size();
}

void HttpClient::Defer(std::function<void()> fn) {
    deferred_.push_back(std::move(fn));
}

void HttpClient::Pump() {
    if (pumping_)
        return;
    pumping_ = true;
    // Clears the flag on every way out, including an exception from a callback, which would
    // otherwise block all later pumps.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{pumping_};
    // Nothing in flight and nothing deferred: nothing to drive or deliver.
    if (transfers_.empty() && deferred_.empty())
        return;

    auto* multi = static_cast<CURLM*>(multi_);
    if (!Reachability::IsReachable()) {
        for (auto& [id, t] : transfers_)
            if (!t->finished) {
                HttpResponse r;
                r.failure = HttpFailure::Offline;
                r.error = "the device went offline";
                Finish(*t, std::move(r));
            }
    }
    auto perform = [&] {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            // The result is passed by value because the message does not outlive the easy handle,
            // which Complete frees.
            if (t && !t->finished)
                Complete(*t, msg->data.result);
        }
    };
    perform();
    if (settleSeconds_ > 0) {
        const auto deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                       std::chrono::duration<double>(settleSeconds_));
        auto inFlight = [this] {
            for (auto& [id, t] : transfers_)
                if (!t->finished && t->easy)
                    return true;
            return false;
        };
        // Polls in steps of at most 10 ms until all is finished or the deadline passes. Request
        // time-outs are checked only after this loop.
        while (inFlight() && SteadyClock::now() < deadline) {
            curl_multi_poll(multi, nullptr, 0, 10, nullptr);
            perform();
        }
    }
    auto now = SteadyClock::now();
    for (auto& [id, t] : transfers_) {
        // A reply that finished in this pump is skipped, so it counts even if its time had just
        // run out.
        if (t->finished || !t->easy || t->request.options.timeout <= 0)
            continue;
        if (!t->connectedAt) {
            curl_off_t connected = 0;
            curl_easy_getinfo(t->easy, CURLINFO_CONNECT_TIME_T, &connected);
            // libcurl gives microseconds from the start. With 250000 and a time-out of 5, the
            // request fails once 5.25 s have passed since it started.
            if (connected > 0)
                t->connectedAt = t->started + std::chrono::microseconds(connected);
        }
        if (t->connectedAt &&
            std::chrono::duration<double>(now - *t->connectedAt).count() > t->request.options.timeout) {
            HttpResponse r;
            r.failure = HttpFailure::Timeout;
            r.error = "no complete reply within " + std::to_string(t->request.options.timeout) + " s";
            Finish(*t, std::move(r));
        }
    }

    // Deliver. Ids are taken first: what the callbacks start waits for the next pump.
    std::vector<HttpRequestId> ids;
    ids.reserve(transfers_.size());
    for (auto& [id, t] : transfers_) ids.push_back(id);
    for (HttpRequestId id : ids) {
        // An earlier callback may have cancelled this request and erased its entry.
        auto it = transfers_.find(id);
        if (it == transfers_.end())
            continue;
        Transfer* t = it->second.get();
        if (t->request.onProgress && (t->received != t->reportedReceived || t->total != t->reportedTotal) &&
            (t->received > 0 || t->total > 0)) {
            t->reportedReceived = t->received;
            t->reportedTotal = t->total;
            // Calls a copy, because the function may cancel its own request and so destroy the
            // Transfer that holds the original.
            auto progress = t->request.onProgress;
            progress(t->received, t->total);
            it = transfers_.find(id);
            if (it == transfers_.end())
                continue;
            t = it->second.get();
        }
        if (!t->finished)
            continue;
        auto done = std::move(t->done);
        HttpResponse response = std::move(t->response);
        // Erased before the call, so the callback cannot be run twice, and if it throws, the
        // remaining replies stay in the map for the next pump.
        transfers_.erase(it);
        if (done)
            done(response);
    }
    // Taken out as a batch after the replies: functions deferred by this pump's reply callbacks
    // still run now, while those added by the batch itself wait for the next pump.
    std::deque<std::function<void()>> deferred(std::make_move_iterator(deferred_.begin()),
                                               std::make_move_iterator(deferred_.end()));
    deferred_.clear();
    while (!deferred.empty()) {
        auto fn = std::move(deferred.front());
        deferred.pop_front();
        try {
            fn();
        } catch (...) {
            // Keep the rest for the next pump before the frame loop reports this one.
            for (auto& rest : deferred) deferred_.push_back(std::move(rest));
            throw;
        }
    }
}

// Only waits; a Pump must follow to move and deliver. Deferred functions or a finished transfer
// mean that Pump already has work, so there is no wait.
void HttpClient::WaitForActivity(int maxMilliseconds) {
    if (!deferred_.empty())
        return;
    bool inFlight = false;
    for (auto& [id, t] : transfers_) {
        if (t->finished)
            return;
        if (t->easy)
            inFlight = true;
    }
    if (!inFlight)
        return;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, maxMilliseconds, nullptr);
}

}  // namespace engine
