// nestwell_bench_server: won level ends on kept-alive connections against the local server.
//
//   nestwell_bench_server [--clients N] [--seconds S] [--idle N] [--slow N] [--nodelay 0|1] [--db-dir DIR]
//                         [--port P] [--db postgresql://...]
//
// Without --port it starts the server in this process over a fresh database in a temporary
// folder (under --db-dir, default the system's temporary folder), or over the PostgreSQL database
// of --db, and the shipped content; nestwell_bench_server_cluster runs several server processes
// over one PostgreSQL database. Each client logs a
// player of its own in and then sends won level ends (each a must-send message with an event id of its own)
// back to back on one connection; it prints requests per second and the 50th and 99th percentile of the
// answer times. --idle opens that many connections that send nothing and --slow that many that send one
// header byte a second before the clients start, and the figures are then also those of a fresh connection's
// first request ("first"). --nodelay 0 lets the clients' own sockets wait to fill segments, as a client that
// leaves the socket's default does: the request's headers and body then go out as two segments, the second
// only once the first is acknowledged.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include "NestwellPaths.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/LocalServer.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

json Envelope(const std::string& uri, int type, const std::string& device, const std::string& tvUid,
              const std::string& token) {
    json body = {{"messageIdx", 1},     {"messageType", type},       {"version", 1},
                 {"uri", uri},          {"tv_uid", tvUid},           {"device_id", device},
                 {"device", "android"}, {"isFromFailedCache", false}};
    if (!token.empty())
        body["session_token"] = token;
    return body;
}

int OpenRaw(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

struct ClientFigures {
    std::vector<double> ms;
    double firstMs = 0;
    int refused = 0;
    int failed = 0;
};

struct BenchPlayer {
    std::string device;
    std::string tvUid;
    std::string token;
    int gid = 1;
};

// A new player on a device of its own; false when the login is not answered.
bool LogIn(httplib::Client& client, int index, BenchPlayer& player) {
    player.device = "bench-device-" + std::to_string(index) + "-" + std::to_string(std::random_device{}());
    json login = Envelope("/auth/login", 102, player.device, "", "");
    login.update({{"adID", ""}, {"fb_uid", ""}, {"fb_name", ""}, {"apple_uid", ""}});
    auto reply = client.Post("/api/auth/login", login.dump(), "application/json");
    if (!reply || reply->status != 200)
        return false;
    json answer = json::parse(reply->body, nullptr, false);
    if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_object() ||
        !answer["data"].contains("myInfo") || !answer["data"]["myInfo"].is_object()) {
        std::fprintf(stderr, "login not answered: %s\n", reply->body.substr(0, 300).c_str());
        return false;
    }
    player.tvUid = answer["data"]["myInfo"]["tv_uid"];
    player.token = answer["session_token"];
    player.gid = answer["data"]["myInfo"].value("current_game_level", 1);
    return true;
}

void RunClient(int port, int index, bool nodelay, Clock::time_point end, ClientFigures& out) {
    httplib::Client client("127.0.0.1", port);
    client.set_tcp_nodelay(nodelay);
    client.set_keep_alive(true);
    BenchPlayer player;
    auto first = Clock::now();
    bool in = LogIn(client, index, player);
    out.firstMs = Ms(Clock::now() - first);
    if (!in) {
        ++out.failed;
        return;
    }
    std::string& device = player.device;
    std::string& tvUid = player.tvUid;
    std::string& token = player.token;
    int& gid = player.gid;
    for (int n = 0; Clock::now() < end; ++n) {
        json body = Envelope("/game/end", 107, device, tvUid, token);
        body.update({{"gid", gid},
                     {"table_version", 1},
                     {"game_result", true},
                     {"remain_items", {0, 0, 0, 0}},
                     {"earn_coins", 10},
                     {"remain_moves", 3},
                     {"view_ad", false},
                     {"use_cash", false},
                     {"eventId", "bench-" + std::to_string(index) + "-" + std::to_string(n)}});
        auto start = Clock::now();
        auto result = client.Post("/api/game/end", body.dump(), "application/json");
        out.ms.push_back(Ms(Clock::now() - start));
        if (!result || result->status != 200) {
            ++out.failed;
            continue;
        }
        const json answer = json::parse(result->body, nullptr, false);
        if (!answer.is_object()) {
            std::fprintf(stderr, "level end answered %s\n", result->body.substr(0, 300).c_str());
            ++out.failed;
            continue;
        }
        if (answer.value("result", false)) {
            ++gid;
        } else {
            // Past the last level: a new player goes on (its login is not counted).
            ++out.refused;
            if (!LogIn(client, index, player))
                ++out.failed;
        }
    }
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 1;
    double seconds = 5;
    int idle = 0;
    int slow = 0;
    int port = 0;
    bool nodelay = true;
    std::string dbUrl;
    std::filesystem::path dbDir = std::filesystem::temp_directory_path();
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--clients")
            clients = std::atoi(argv[i + 1]);
        else if (arg == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (arg == "--idle")
            idle = std::atoi(argv[i + 1]);
        else if (arg == "--slow")
            slow = std::atoi(argv[i + 1]);
        else if (arg == "--nodelay")
            nodelay = std::string(argv[i + 1]) != "0";
        else if (arg == "--db-dir")
            dbDir = argv[i + 1];
        else if (arg == "--port")
            port = std::atoi(argv[i + 1]);
        else if (arg == "--db")
            dbUrl = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }

    nestwell::server::LocalServer server;
    std::filesystem::path dir;
    if (port == 0) {
        dir = dbDir / ("nestwell-bench-server-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        nestwell::server::LocalServer::Options options;
        options.db = dbUrl.empty() ? dir / "server.db" : std::filesystem::path(dbUrl);
        options.content = NESTWELL_CONTENT_DIR;
        options.logRequests = false;
        if (!server.Start(options))
            return 1;
        port = server.Port();
    }

    std::vector<int> held;
    for (int i = 0; i < idle; ++i) held.push_back(OpenRaw(port));
    std::vector<int> slowFds;
    for (int i = 0; i < slow; ++i) slowFds.push_back(OpenRaw(port));
    std::atomic<bool> stopSlow{false};
    std::thread slowWriter([&] {
        const std::string request = "POST /api/auth/version HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        for (size_t at = 0; !stopSlow; ++at) {
            for (int fd : slowFds)
                if (fd >= 0)
                    (void)send(fd, request.data() + std::min(at, request.size() - 1), 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    if (idle + slow > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    auto end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<ClientFigures> figures(static_cast<size_t>(clients));
    auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back(RunClient, port, c, nodelay, end, std::ref(figures[static_cast<size_t>(c)]));
    for (auto& thread : threads) thread.join();
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    stopSlow = true;
    slowWriter.join();
    for (int fd : held)
        if (fd >= 0)
            close(fd);
    for (int fd : slowFds)
        if (fd >= 0)
            close(fd);

    std::vector<double> all;
    std::vector<double> firsts;
    int refused = 0;
    int failed = 0;
    for (const auto& f : figures) {
        all.insert(all.end(), f.ms.begin(), f.ms.end());
        firsts.push_back(f.firstMs);
        refused += f.refused;
        failed += f.failed;
    }
    std::printf(
        "clients %d idle %d slow %d: %zu level ends in %.1f s, %.0f per second, p50 %.2f ms, p99 %.2f ms, "
        "first %.1f ms (max), refused %d, failed %d\n",
        clients, idle, slow, all.size(), wall, static_cast<double>(all.size()) / wall, Percentile(all, 0.5),
        Percentile(all, 0.99), *std::max_element(firsts.begin(), firsts.end()), refused, failed);
    server.Stop();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return failed == 0 ? 0 : 1;
}
