#pragma once
// A small HTTP server on a free loopback port for the download tests: fixed bodies by path, a
// count of the requests each path got, 404 for anything else.
#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class TestContentServer {
public:
    TestContentServer() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            ++hits_[req.path];
            auto it = files_.find(req.path);
            if (it == files_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~TestContentServer() {
        // stop() does nothing until the accept loop runs; a test that never asked must wait for it.
        while (!server_.is_running()) std::this_thread::yield();
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    void Serve(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        files_[path] = std::move(body);
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/Plumvane_A/"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<std::string, int> hits_;
};
