// nestwell_bench_server_cluster: simulated players against several nestwell-server processes over
// one PostgreSQL database, one of them killed midway, and a check of what the database holds.
//
//   nestwell_bench_server_cluster [--players N] [--servers N] [--seconds S] [--kill-at S]
//                                 [--db postgresql://...] [--seed N] [--keep-logs 1]
//
// Without --db it makes a throwaway PostgreSQL cluster in a temporary folder (initdb, pg_ctl; as
// root they run as the "postgres" user) and a fresh database in it; with --db the database must
// be empty (the check counts what it holds). It starts --servers nestwell-server processes, each
// on a free port, all over that database with one receipt key file, and --players threads, each a
// device of its own: it logs a player in, then plays levels (a level start, then a won or lost level
// end), chooses decorations of the first room (each variant bought once, with coins or jewels),
// buys store products with records signed as the platform's store stand-in signs them (and now and
// then confirms an earlier record again under a new event id, as a device that restarted before
// finishing it), sends every seventh must-send message again to another process (same event id,
// same message: the answer must be the same), alternately once answered and at the same time as
// its first send, and now and then goes offline: it queues a few
// must-send messages, of which the first ones reach a server but lose their answers, and sends the
// whole queue later in order, as the device's must-send queue does. Past the last level the device
// logs a new player in. At --kill-at seconds (default half of --seconds; 0: never) the first process
// is killed with SIGKILL; its devices move to the next process and send again what was not answered.
// A request answered 5xx (a batch that kept losing its races) is sent again, as the device does.
// The servers' logs are kept (and their folder printed) when the check fails or with --keep-logs 1.
//
// Every device keeps a ledger of its player: the balances, items and level from its login, changed
// only by the answers it got, once per event id. It checks each answer against it (a decoration's
// price and refusal follow from the ledger; a purchase's balances after its grant), and at the end
// each player's row must match it: coins, jewels, boosters, level, owned decorations, the event ids
// applied (every answered one, nothing else) and the store orders granted. It prints requests per
// second, p50 and p99 of the answer times, and the check; the exit code is 0 only when the check
// holds and every must-send message was answered.
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include "NestwellPaths.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "engine/io/Hmac.h"
#include "platform/store/BillingStandIn.h"
#include "server/rules/ServerContent.h"
#include "server/rules/StoreProducts.h"
#include "tests/server/TestPostgres.h"

extern char** environ;

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int32_t kRoom = 10011;  // the first room every new player has open
constexpr int kFirstBooster = 2;
constexpr int kLastBooster = 8;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One nestwell-server process on a port of its own.
struct ServerProcess {
    pid_t pid = -1;
    int port = 0;
    bool killed = false;
};

// Starts nestwell-server over `db` with the receipt key file `keyFile` (the other services' keys
// are made beside it) and reads its port from the first line it prints; its log goes to `log`.
ServerProcess Spawn(const std::string& db, const std::string& keyFile, const std::string& log) {
    ServerProcess server;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return server;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const char* args[] = {
        NESTWELL_SERVER_EXE,  "--port",        "0",    "--db", db.c_str(), "--content", NESTWELL_CONTENT_DIR,
        "--receipt-key-file", keyFile.c_str(), nullptr};
    if (posix_spawn(&server.pid, NESTWELL_SERVER_EXE, &actions, nullptr, const_cast<char**>(args), environ) !=
        0)
        server.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    FILE* out = fdopen(pipeFds[0], "r");
    char line[256];
    while (out && fgets(line, sizeof line, out))
        if (std::sscanf(line, "port %d", &server.port) == 1)
            break;
    if (out)
        fclose(out);
    return server;
}

// What the run shares between its devices: the servers' ports, and what the devices need to
// know of the content (the room's prices, the products on sale).
struct Setup {
    std::vector<int> ports;
    std::string receiptKey;
    const nestwell::server::EpisodeSlots* room = nullptr;
    std::vector<const nestwell::server::StoreProductGrant*> products;
    int lastLevel = 0;
    Clock::time_point end;       // no new step starts after it
    Clock::time_point giveUpAt;  // a message not answered by then counts as unanswered
};

// A player as its device knows it: what its login said, changed by each answer once.
struct Ledger {
    std::string tvUid;
    std::string device;
    std::string token;
    int level = 1;
    int64_t coin = 0;
    int64_t cash = 0;
    std::array<int64_t, kLastBooster + 1> items{};
    std::set<int32_t> owned;
    std::set<std::string> events;
    std::map<std::string, json> orders;  // order id: the `data` of its granted answer
};

struct Figures {
    std::vector<double> ms;
    int requests = 0;
    int mustSend = 0;
    int moved = 0;       // sends that went on to another process after a transport failure
    int retried5xx = 0;  // sends answered 5xx and sent again
    int duplicates = 0;  // must-send messages sent again to another process
    int atOnce = 0;      // must-send messages sent to two processes at once
    int offlineBatches = 0;
    int offlineMessages = 0;
    int lostAnswers = 0;  // offline messages that reached a server, their answer dropped
    int reconfirmed = 0;  // store records confirmed again under a new event id
    int decorations = 0;
    int purchases = 0;
    int levelEnds = 0;
    int unanswered = 0;
    std::vector<std::string> faults;
    std::vector<Ledger> players;
};

json WithoutIndex(json reply) {
    if (reply.is_object())
        reply.erase("messageIdx");
    return reply;
}

class Device {
public:
    Device(const Setup& setup, int index, uint32_t seed, Figures& out)
        : _setup(setup), _index(index), _random(seed), _out(out), _server(index % setup.ports.size()) {
        for (int port : setup.ports) {
            auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
            client->set_keep_alive(true);
            client->set_tcp_nodelay(true);
            client->set_connection_timeout(1, 0);
            client->set_read_timeout(20, 0);
            _clients.push_back(std::move(client));
        }
        _down.assign(_clients.size(), false);
    }

    void Run() {
        if (!LogIn())
            return;
        for (int step = 0; Clock::now() < _setup.end; ++step) {
            if (_me.level > _setup.lastLevel) {
                _out.players.push_back(_me);
                if (!LogIn())
                    return;
            }
            const bool offline = step % 15 == 14;
            if (offline)
                BeginOffline();
            PlayLevel();
            if (step % 3 == 2)
                Decorate();
            if (step % 10 == 4)
                Buy();
            if (step % 25 == 20 && !_me.orders.empty())
                Reconfirm();
            if (offline && !EndOffline())
                return;
        }
        _out.players.push_back(_me);
    }

private:
    // One send of `body` to `path` until it is answered: on a transport failure (the process is
    // gone) to the next process, on a 5xx again after a moment. Nothing when it is not answered
    // by the give-up time or is answered with a 4xx.
    std::optional<json> Exchange(const std::string& path, const json& body, size_t* server = nullptr) {
        size_t& at = server ? *server : _server;
        const std::string text = body.dump();
        while (Clock::now() < _setup.giveUpAt) {
            const auto start = Clock::now();
            auto result = _clients[at]->Post("/api" + path, text, "application/json");
            if (!result) {
                // The process is gone (or its connection is): the device goes to another.
                _down[at] = true;
                at = NextUp(at);
                ++_out.moved;
                continue;
            }
            ++_out.requests;
            _out.ms.push_back(Ms(Clock::now() - start));
            if (result->status >= 500) {
                ++_out.retried5xx;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            if (result->status != 200) {
                Fault(path + " answered " + std::to_string(result->status) + ": " +
                      result->body.substr(0, 200));
                return std::nullopt;
            }
            json answer = json::parse(result->body, nullptr, false);
            if (!answer.is_object()) {
                Fault(path + " answered " + result->body.substr(0, 200));
                return std::nullopt;
            }
            return answer;
        }
        return std::nullopt;
    }

    // The next process after `at` not seen gone; when every one was, all are tried again.
    size_t NextUp(size_t at) {
        for (size_t step = 1; step <= _clients.size(); ++step) {
            const size_t next = (at + step) % _clients.size();
            if (!_down[next])
                return next;
        }
        std::fill(_down.begin(), _down.end(), false);
        return (at + 1) % _clients.size();
    }

    json Envelope(const std::string& path, int type) {
        json body = {{"messageIdx", ++_messageIdx},
                     {"messageType", type},
                     {"version", 1},
                     {"uri", path},
                     {"tv_uid", _me.tvUid},
                     {"device_id", _me.device},
                     {"device", "android"},
                     {"isFromFailedCache", false}};
        if (!_me.token.empty())
            body["session_token"] = _me.token;
        return body;
    }

    json MustSend(const std::string& path, int type) {
        json body = Envelope(path, type);
        body["eventId"] = "d" + std::to_string(_index) + "-" + std::to_string(++_events);
        return body;
    }

    void Fault(const std::string& what) {
        if (_out.faults.size() < 20)
            _out.faults.push_back("device " + std::to_string(_index) + " player " + _me.tvUid + ": " + what);
        else
            _out.faults.push_back({});
    }

    bool LogIn() {
        _me = Ledger();
        _me.device = "cluster-device-" + std::to_string(_index) + "-" + std::to_string(_random());
        json body = Envelope("/auth/login", 102);
        body.update({{"adID", ""}, {"fb_uid", ""}, {"fb_name", ""}, {"apple_uid", ""}});
        std::optional<json> answer = Exchange("/auth/login", body);
        if (!answer || !answer->contains("data") || !(*answer)["data"].contains("myInfo")) {
            Fault("login not answered");
            return false;
        }
        const json& info = (*answer)["data"]["myInfo"];
        _me.tvUid = info.value("tv_uid", "");
        _me.token = answer->value("session_token", "");
        _me.level = info.value("current_game_level", 1);
        _me.coin = info.value("coin", 0);
        _me.cash = info.value("cash", 0);
        if (info.contains("myItemList"))
            for (const json& item : info["myItemList"]) {
                const int iid = item.value("iid", 0);
                if (iid >= kFirstBooster && iid <= kLastBooster)
                    _me.items[static_cast<size_t>(iid)] = item.value("item_cnt", 0);
            }
        return true;
    }

    // Sends a must-send message (or queues it while offline) and hands its answer to `apply`
    // once; every seventh is sent again to another process, which must answer it alike.
    void Send(const std::string& path, const json& body, const std::function<void(const json&)>& apply) {
        ++_out.mustSend;
        if (_offline) {
            _queue.push_back({path, body, {}, apply});
            if (_queue.size() <= _reachServer) {
                // It reaches a server, but the answer is lost on the way back.
                std::optional<json> lost = Exchange(path, body);
                if (lost) {
                    ++_out.lostAnswers;
                    _queue.back().lostAnswer = *lost;
                }
            }
            return;
        }
        // Every fourteenth goes to two processes at once, as a device that sent it again while its
        // first send was still on its way; every other seventh again once answered.
        const bool twice = _out.mustSend % 7 == 0;
        const size_t other = NextUp(_server);
        std::optional<json> twin;
        std::vector<double> twinMs;
        std::thread twinSend;
        if (twice && _out.mustSend % 14 == 0 && other != _server) {
            ++_out.atOnce;
            twinSend = std::thread([&] { twin = SendOnce(_setup.ports[other], path, body.dump(), twinMs); });
        }
        std::optional<json> answer = Exchange(path, body);
        if (twinSend.joinable()) {
            twinSend.join();
            _out.requests += static_cast<int>(twinMs.size());
            _out.ms.insert(_out.ms.end(), twinMs.begin(), twinMs.end());
            if (answer && twin && WithoutIndex(*twin) != WithoutIndex(*answer))
                Fault(path + " " + body.value("eventId", "") +
                      " sent to two processes at once was answered " + answer->dump().substr(0, 200) +
                      " and " + twin->dump().substr(0, 200));
        }
        if (!answer) {
            ++_out.unanswered;
            Fault(path + " " + body.value("eventId", "") + " not answered");
            return;
        }
        _me.events.insert(body.value("eventId", ""));
        apply(*answer);
        if (twice && !twinSend.joinable() && _out.mustSend % 14 != 0)
            SendAgain(path, body, *answer);
    }

    // One message on a connection of its own until it is answered (a 5xx is sent again); nothing
    // when the process is gone or the answer is a 4xx.
    // Its answer times go to `ms`.
    std::optional<json> SendOnce(int port, const std::string& path, const std::string& text,
                                 std::vector<double>& ms) const {
        httplib::Client client("127.0.0.1", port);
        client.set_tcp_nodelay(true);
        client.set_connection_timeout(1, 0);
        client.set_read_timeout(20, 0);
        while (Clock::now() < _setup.giveUpAt) {
            const auto start = Clock::now();
            auto result = client.Post("/api" + path, text, "application/json");
            if (result)
                ms.push_back(Ms(Clock::now() - start));
            if (!result || (result->status != 200 && result->status < 500))
                return std::nullopt;
            if (result->status == 200)
                return json::parse(result->body, nullptr, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return std::nullopt;
    }

    void SendAgain(const std::string& path, const json& body, const json& first) {
        size_t other = NextUp(_server);
        if (other == _server)
            return;  // no other process to send it to
        ++_out.duplicates;
        std::optional<json> again = Exchange(path, body, &other);
        if (!again || WithoutIndex(*again) != WithoutIndex(first))
            Fault(path + " " + body.value("eventId", "") + " sent again was answered otherwise: " +
                  (again ? again->dump().substr(0, 200) : std::string("not at all")));
    }

    void BeginOffline() {
        _offline = true;
        _reachServer = _random() % 3;  // 0 to 2 of the queued messages reach a server
        ++_out.offlineBatches;
    }

    // Back online: the queue goes out in order, marked as coming from the failed cache.
    bool EndOffline() {
        _offline = false;
        std::vector<Queued> queue;
        queue.swap(_queue);
        for (Queued& queued : queue) {
            ++_out.offlineMessages;
            queued.body["isFromFailedCache"] = true;
            queued.body["messageIdx"] = ++_messageIdx;
            std::optional<json> answer = Exchange(queued.path, queued.body);
            if (!answer) {
                ++_out.unanswered;
                Fault(queued.path + " " + queued.body.value("eventId", "") +
                      " not answered after being offline");
                return false;
            }
            if (!queued.lostAnswer.is_null() && WithoutIndex(queued.lostAnswer) != WithoutIndex(*answer))
                Fault(queued.path +
                      " answered otherwise after its answer was lost: " + answer->dump().substr(0, 200));
            _me.events.insert(queued.body.value("eventId", ""));
            queued.apply(*answer);
        }
        return true;
    }

    void PlayLevel() {
        // While offline the device plays on from the level it believes it reached.
        const int gid = _offline ? _offlineLevel : _me.level;
        json start = MustSend("/game/start", 106);
        start.update({{"gid", gid},
                      {"special_ball_1", 0},
                      {"special_ball_2", 0},
                      {"special_ball_3", 0},
                      {"special_ball_move3", 0}});
        Send("/game/start", start, [this, gid](const json& answer) {
            if (!answer.value("result", false) && gid <= _setup.lastLevel)
                Fault("level start of " + std::to_string(gid) + " refused");
        });
        const bool won = _random() % 10 < 7;
        json end = MustSend("/game/end", 107);
        end.update({{"gid", gid},
                    {"table_version", 1},
                    {"game_result", won},
                    {"remain_items", {0, 0, 0, 0}},
                    {"earn_coins", 40},
                    {"remain_moves", 3},
                    {"view_ad", false},
                    {"use_cash", false}});
        ++_out.levelEnds;
        if (won && _offline)
            ++_offlineLevel;
        Send("/game/end", end, [this, gid, won](const json& answer) {
            const bool applied = answer.value("result", false);
            if (won && applied) {
                if (gid != _me.level)
                    Fault("level end of " + std::to_string(gid) + " applied at level " +
                          std::to_string(_me.level));
                ++_me.level;
                if (answer.contains("data"))
                    _me.coin += answer["data"].value("user_earn_coins", 0);
            } else if (won && gid <= _setup.lastLevel && gid == _me.level) {
                Fault("won level end of the current level refused: " + answer.dump().substr(0, 200));
            }
        });
        if (!_offline)
            _offlineLevel = _me.level;
    }

    void Decorate() {
        const auto& slots = _setup.room->slots;
        const size_t slot = _random() % slots.size();
        const size_t variant = _random() % slots[slot].size();
        const int32_t itemId =
            (kRoom * 100 + static_cast<int32_t>(slot) + 1) * 10 + static_cast<int32_t>(variant) + 1;
        const nestwell::server::SlotPrice price = slots[slot][variant];
        json body = MustSend("/episode/save", 302);
        body.update({{"itemID", itemId}, {"isPurchase", true}, {"slot_version", 1}});
        ++_out.decorations;
        Send("/episode/save", body, [this, itemId, price](const json& answer) {
            // What the ledger says the server must do: take the price once, or refuse it.
            const bool owned = _me.owned.count(itemId) > 0;
            int64_t* balance = price.payType == 0 ? &_me.coin : price.payType == 1 ? &_me.cash : nullptr;
            const bool affordable = owned || !balance || *balance >= price.price;
            if (answer.value("result", false) != affordable) {
                Fault("decoration " + std::to_string(itemId) + " answered " + answer.dump().substr(0, 200) +
                      " against coins " + std::to_string(_me.coin) + ", jewels " + std::to_string(_me.cash));
                return;
            }
            if (affordable && !owned) {
                if (balance)
                    *balance -= price.price;
                _me.owned.insert(itemId);
            }
            CheckBalances("decoration", answer);
        });
    }

    // The answer's balances after it, where it carries them, against the ledger.
    void CheckBalances(const std::string& what, const json& answer) {
        if (!answer.contains("data") || !answer["data"].is_object())
            return;
        const json& data = answer["data"];
        if ((data.contains("remain_coin") && data["remain_coin"].get<int64_t>() != _me.coin) ||
            (data.contains("remain_cash") && data["remain_cash"].get<int64_t>() != _me.cash))
            Fault(what + " answered balances " + data.dump().substr(0, 200) + " against coins " +
                  std::to_string(_me.coin) + ", jewels " + std::to_string(_me.cash));
    }

    // A purchase as the platform's store stand-in makes and signs it.
    json PurchaseMessage(const nestwell::server::StoreProductGrant& product, const std::string& orderId) {
        nlohmann::ordered_json record = {
            {"orderId", orderId},
            {"productId", product.productId},
            {"player", _me.tvUid},
            {"purchaseTime", std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count()}};
        const std::string data = record.dump();
        json body = MustSend("/shop/buy/cash", 500);
        body.update({{"productID", product.productId},
                     {"purchase_type", product.kind},
                     {"purchase_data", data},
                     {"data_signature", platform::BillingStandIn::Sign(_setup.receiptKey, data)}});
        return body;
    }

    void Buy() {
        const auto& product = *_setup.products[_random() % _setup.products.size()];
        auto random = engine::Hmac::RandomHex(12);
        const std::string orderId = "SI." + (random ? random.value() : std::to_string(_random()));
        json body = PurchaseMessage(product, orderId);
        _signed[orderId] = body;
        ++_out.purchases;
        Send("/shop/buy/cash", body, [this, orderId](const json& answer) {
            const json data = answer.value("data", json::object());
            if (!data.value("isSuccess", false)) {
                Fault("purchase refused: " + answer.dump().substr(0, 200));
                return;
            }
            if (data.contains("granted"))
                for (const json& grant : data["granted"]) {
                    const int id = grant.value("reward_id", 0);
                    const int64_t count = grant.value("reward_cnt", 0);
                    if (id == 1000)
                        _me.coin += count;
                    else if (id == 1001)
                        _me.cash += count;
                    else if (id >= kFirstBooster && id <= kLastBooster)
                        _me.items[static_cast<size_t>(id)] += count;
                }
            _me.orders[orderId] = data;
            CheckBalances("purchase", answer);
        });
    }

    // A granted record confirmed again under a new event id: the first answer again, nothing granted.
    void Reconfirm() {
        auto it = _me.orders.begin();
        std::advance(it, static_cast<long>(_random() % _me.orders.size()));
        const std::string orderId = it->first;
        json body = _signed[orderId];
        body["eventId"] = "d" + std::to_string(_index) + "-" + std::to_string(++_events);
        body["messageIdx"] = ++_messageIdx;
        ++_out.reconfirmed;
        Send("/shop/buy/cash", body, [this, orderId](const json& answer) {
            if (answer.value("data", json::object()) != _me.orders[orderId])
                Fault("order " + orderId +
                      " confirmed again answered otherwise: " + answer.dump().substr(0, 200));
        });
    }

    struct Queued {
        std::string path;
        json body;
        json lostAnswer;
        std::function<void(const json&)> apply;
    };

    const Setup& _setup;
    int _index;
    std::mt19937 _random;
    Figures& _out;
    size_t _server;
    std::vector<std::unique_ptr<httplib::Client>> _clients;
    std::vector<bool> _down;  // processes this device found gone
    Ledger _me;
    int _messageIdx = 0;
    int _events = 0;
    bool _offline = false;
    size_t _reachServer = 0;
    int _offlineLevel = 1;
    std::vector<Queued> _queue;
    std::map<std::string, json> _signed;  // order id: the message that first confirmed it
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

// Each player's row against its device's ledger; the faults found.
std::vector<std::string> CheckDatabase(const std::string& url, const std::vector<Ledger>& players) {
    std::vector<std::string> faults;
    pqxx::connection db(url);
    pqxx::nontransaction query(db);
    size_t events = 0;
    for (const Ledger& me : players) {
        events += me.events.size();
        auto say = [&](const std::string& what) { faults.push_back("player " + me.tvUid + ": " + what); };
        pqxx::result row =
            query.exec_params("SELECT user_json, state_json FROM players WHERE tv_uid = $1", me.tvUid);
        if (row.empty()) {
            say("not stored");
            continue;
        }
        const json user = json::parse(row[0][0].as<std::string>(), nullptr, false);
        const json state = json::parse(row[0][1].as<std::string>(), nullptr, false);
        const json info = user.is_object() ? user.value("myInfo", json::object()) : json::object();
        if (info.value("coin", -1) != me.coin || info.value("cash", -1) != me.cash)
            say("coins " + std::to_string(info.value("coin", -1)) + ", jewels " +
                std::to_string(info.value("cash", -1)) + " stored against " + std::to_string(me.coin) + ", " +
                std::to_string(me.cash) + " answered");
        if (info.value("current_game_level", -1) != me.level)
            say("at level " + std::to_string(info.value("current_game_level", -1)) + " against " +
                std::to_string(me.level));
        std::array<int64_t, kLastBooster + 1> items{};
        if (info.contains("myItemList"))
            for (const json& item : info["myItemList"]) {
                const int iid = item.value("iid", 0);
                if (iid >= kFirstBooster && iid <= kLastBooster)
                    items[static_cast<size_t>(iid)] = item.value("item_cnt", 0);
            }
        if (items != me.items)
            say("boosters " + info.value("myItemList", json::array()).dump() + " differ from the answers");
        std::set<int32_t> owned;
        if (state.is_object() && state.contains("owned_items"))
            for (const json& item : state["owned_items"]) owned.insert(item.get<int32_t>());
        if (owned != me.owned)
            say(std::to_string(owned.size()) + " decorations owned against " +
                std::to_string(me.owned.size()));
        std::set<std::string> stored;
        for (const auto& event :
             query.exec_params("SELECT event_id FROM applied_events WHERE tv_uid = $1", me.tvUid))
            stored.insert(event[0].as<std::string>());
        for (const std::string& id : me.events)
            if (!stored.count(id))
                say("answered message " + id + " is not recorded (lost)");
        for (const std::string& id : stored)
            if (!me.events.count(id))
                say("message " + id + " is recorded but was never answered");
        std::set<std::string> orders;
        for (const auto& order :
             query.exec_params("SELECT order_id FROM store_orders WHERE tv_uid = $1", me.tvUid))
            orders.insert(order[0].as<std::string>());
        if (orders.size() != me.orders.size() ||
            !std::all_of(me.orders.begin(), me.orders.end(),
                         [&](const auto& o) { return orders.count(o.first) > 0; }))
            say(std::to_string(orders.size()) + " store orders stored against " +
                std::to_string(me.orders.size()) + " granted");
    }
    const auto total = query.exec1("SELECT COUNT(*) FROM applied_events")[0].as<int64_t>();
    const auto stored = query.exec1("SELECT COUNT(*) FROM players")[0].as<int64_t>();
    if (static_cast<size_t>(total) != events)
        faults.push_back(std::to_string(total) + " messages recorded in all against " +
                         std::to_string(events) + " answered");
    if (static_cast<size_t>(stored) != players.size())
        faults.push_back(std::to_string(stored) + " players stored against " +
                         std::to_string(players.size()) + " logged in");
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    int players = 8;
    int servers = 2;
    double seconds = 10;
    double killAt = -1;
    uint32_t seed = 1;
    std::string url;
    bool keepLogs = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--players")
            players = std::max(1, std::atoi(argv[i + 1]));
        else if (arg == "--servers")
            servers = std::max(1, std::atoi(argv[i + 1]));
        else if (arg == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (arg == "--kill-at")
            killAt = std::atof(argv[i + 1]);
        else if (arg == "--db")
            url = argv[i + 1];
        else if (arg == "--keep-logs")
            keepLogs = std::string(argv[i + 1]) != "0";
        else if (arg == "--seed")
            seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (killAt < 0)
        killAt = seconds / 2;
    if (servers < 2)
        killAt = 0;  // the devices of the only process would have nowhere to go

    if (url.empty()) {
        std::string whyNot;
        auto* cluster = nestwell::server::test::TestPostgres::Shared(&whyNot);
        if (!cluster) {
            std::fprintf(stderr, "no PostgreSQL cluster: %s (or give --db)\n", whyNot.c_str());
            return 2;
        }
        url = cluster->NewDatabase();
    }

    const auto dir = std::filesystem::temp_directory_path() /
                     ("nestwell-bench-cluster-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const std::string keyFile = (dir / "store_receipt.key").string();
    auto key = engine::Hmac::LoadOrCreateSecret(keyFile);
    if (!key) {
        std::fprintf(stderr, "%s\n", key.error().c_str());
        return 2;
    }

    nestwell::server::ServerContent content;
    content.Load(NESTWELL_CONTENT_DIR);
    nestwell::server::StoreProducts products;
    products.Load(content);
    Setup setup;
    setup.receiptKey = key.value();
    setup.room = content.Slots(kRoom);
    setup.lastLevel = content.Levels().empty() ? 0 : content.Levels().rbegin()->first;
    for (const auto& [id, product] : products.All())
        if (!product.vipPass && !products.IsPiggyBank(id) && !product.rewards.empty())
            setup.products.push_back(&product);
    if (!setup.room || setup.products.empty()) {
        std::fprintf(stderr, "the content has no room %d or no products\n", kRoom);
        return 2;
    }

    std::vector<ServerProcess> fleet;
    for (int s = 0; s < servers; ++s) {
        fleet.push_back(Spawn(url, keyFile, (dir / ("server-" + std::to_string(s) + ".log")).string()));
        if (fleet.back().port == 0) {
            std::fprintf(stderr, "server %d did not start (log in %s)\n", s, dir.c_str());
            return 2;
        }
        setup.ports.push_back(fleet.back().port);
    }

    const auto start = Clock::now();
    setup.end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    setup.giveUpAt = setup.end + std::chrono::seconds(60);
    std::vector<Figures> figures(static_cast<size_t>(players));
    std::vector<std::thread> threads;
    for (int p = 0; p < players; ++p)
        threads.emplace_back([&, p] {
            Device(setup, p, seed * 7919u + static_cast<uint32_t>(p), figures[static_cast<size_t>(p)]).Run();
        });
    std::thread killer;
    if (killAt > 0)
        killer = std::thread([&] {
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(killAt)));
            kill(fleet.front().pid, SIGKILL);
            fleet.front().killed = true;
        });
    for (auto& thread : threads) thread.join();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (killer.joinable())
        killer.join();
    for (auto& server : fleet) {
        if (!server.killed)
            kill(server.pid, SIGTERM);
        int status = 0;
        waitpid(server.pid, &status, 0);
    }

    Figures all;
    for (auto& f : figures) {
        all.ms.insert(all.ms.end(), f.ms.begin(), f.ms.end());
        all.requests += f.requests;
        all.mustSend += f.mustSend;
        all.moved += f.moved;
        all.retried5xx += f.retried5xx;
        all.duplicates += f.duplicates;
        all.atOnce += f.atOnce;
        all.offlineBatches += f.offlineBatches;
        all.offlineMessages += f.offlineMessages;
        all.lostAnswers += f.lostAnswers;
        all.reconfirmed += f.reconfirmed;
        all.decorations += f.decorations;
        all.purchases += f.purchases;
        all.levelEnds += f.levelEnds;
        all.unanswered += f.unanswered;
        all.faults.insert(all.faults.end(), f.faults.begin(), f.faults.end());
        all.players.insert(all.players.end(), f.players.begin(), f.players.end());
    }
    char killed[64] = "none killed";
    if (killAt > 0)
        std::snprintf(killed, sizeof killed, "the first killed at %.1f s", killAt);
    std::printf(
        "players %d, servers %d (%s), %.1f s: %d requests, %.0f per second, p50 %.2f ms, p99 %.2f ms\n",
        players, servers, killed, wall, all.requests, static_cast<double>(all.requests) / wall,
        Percentile(all.ms, 0.5), Percentile(all.ms, 0.99));
    std::printf(
        "must-send %d (level ends %d, decorations %d, purchases %d, confirmed again %d); sent again "
        "to another process %d, at once to two %d; offline batches %d (%d messages, %d answers lost); moved "
        "after "
        "the kill %d; answered 5xx and sent again %d; unanswered %d; players %zu\n",
        all.mustSend, all.levelEnds, all.decorations, all.purchases, all.reconfirmed, all.duplicates,
        all.atOnce, all.offlineBatches, all.offlineMessages, all.lostAnswers, all.moved, all.retried5xx,
        all.unanswered, all.players.size());
    std::vector<std::string> faults = all.faults;
    try {
        auto stored = CheckDatabase(url, all.players);
        faults.insert(faults.end(), stored.begin(), stored.end());
    } catch (const std::exception& e) {
        faults.push_back(std::string("the database could not be read: ") + e.what());
    }
    int shown = 0;
    for (const std::string& fault : faults)
        if (!fault.empty() && shown++ < 20)
            std::printf("  %s\n", fault.c_str());
    const bool sound = faults.empty() && all.unanswered == 0;
    std::printf("check: %s\n", sound ? "every answered message applied once, nothing lost, balances match"
                                     : (std::to_string(faults.size()) + " faults").c_str());
    if (sound && !keepLogs) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    } else {
        std::printf("server logs kept in %s\n", dir.c_str());
    }
    return sound ? 0 : 1;
}
