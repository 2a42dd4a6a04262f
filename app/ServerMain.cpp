// nestwell-server --port N --db FILE --content DIR [--receipt-key-file FILE] [--name HOST]
// [--clock-offset SECONDS]: the
// local game server on its own, one log line per request, until it is interrupted. The receipt
// key (shared with the game's platform store, which must be given the same file) is read from the
// file, or from NESTWELL_STORE_RECEIPT_KEY_FILE, or from "store_receipt.key" beside the database,
// made there when missing. --name adds a host name it answers as. --clock-offset runs the
// server's clock that far from the system clock (NESTWELL_SERVER_CLOCK_OFFSET adds to it). The
// outside services' keys ("offerwall.key", "ad_view.key", "social_login.key",
// "request_cipher.key") are read beside the database or from NESTWELL_SERVICE_KEY_DIR.
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "NestwellPaths.h"
#include "server/store/PostgresPlayerStore.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/io/Hmac.h"
#include "server/LocalServer.h"
#include "server/rules/ServiceKeyFiles.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) {
    stopRequested = 1;
}

int Usage() {
    std::cerr << "usage: nestwell-server --port N --db FILE --content DIR [--receipt-key-file FILE] "
                 "[--clock-offset SECONDS] [--name "
                 "HOST]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The log goes to standard error; standard output carries only the port line.
    spdlog::set_default_logger(spdlog::stderr_color_mt("nestwell-server"));
    nestwell::server::LocalServer::Options options;
    options.content = NESTWELL_CONTENT_DIR;
    options.db = "nestwell-server.db";
    std::filesystem::path keyFile;
    if (const char* fromEnvironment = std::getenv("NESTWELL_STORE_RECEIPT_KEY_FILE");
        fromEnvironment && *fromEnvironment)
        keyFile = fromEnvironment;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            return Usage();
        std::string value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || port < 0 || port > 65535)
                return Usage();
            options.port = static_cast<int>(port);
        } else if (arg == "--db") {
            options.db = value;
        } else if (arg == "--content") {
            options.content = value;
        } else if (arg == "--receipt-key-file") {
            keyFile = value;
        } else if (arg == "--name") {
            options.hostName = value;
        } else if (arg == "--clock-offset") {
            char* end = nullptr;
            errno = 0;
            long long offset = std::strtoll(value.c_str(), &end, 10);
            if (*end != '\0' || errno == ERANGE)
                return Usage();
            options.clockOffsetSeconds = offset;
        } else {
            return Usage();
        }
    }
    const bool postgres = nestwell::server::PostgresPlayerStore::IsUrl(options.db.string());
    if (keyFile.empty() && postgres) {
        // Every process over one database must check receipts with the same key.
        std::cerr << "nestwell-server: a PostgreSQL database needs --receipt-key-file (or "
                     "NESTWELL_STORE_RECEIPT_KEY_FILE), the same for every process\n";
        return 1;
    }
    if (keyFile.empty())
        keyFile = std::filesystem::absolute(options.db).parent_path() / "store_receipt.key";
    auto key = engine::Hmac::LoadOrCreateSecret(keyFile);
    if (!key) {
        std::cerr << "nestwell-server: " << key.error() << "\n";
        return 1;
    }
    options.receiptKey = key.value();
    // The outside services' keys and the request cipher: beside the database (beside the receipt
    // key for a PostgreSQL database, which every process shares), or in NESTWELL_SERVICE_KEY_DIR
    // (the game's data folder, for a game started with --server).
    const std::filesystem::path keyFolder = postgres ? std::filesystem::absolute(keyFile).parent_path()
                                                     : std::filesystem::absolute(options.db).parent_path();
    auto secrets =
        nestwell::server::ServiceKeyFiles::LoadOrCreate(nestwell::server::ServiceKeyFiles::Folder(keyFolder));
    if (!secrets) {
        std::cerr << "nestwell-server: " << secrets.error() << "\n";
        return 1;
    }
    options.serviceKeys = secrets.value().keys;
    options.cipherKey = secrets.value().cipherKey;
    options.cipherIv = secrets.value().cipherIv;
    // The signals are blocked before the server's thread starts (it inherits the mask), so only
    // the wait below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &stopSignals, &previous);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    nestwell::server::LocalServer server;
    if (!server.Start(options))
        return 1;
    spdlog::info("server: listening on {} (database {}, content {})", server.BaseUrl(),
                 nestwell::server::PostgresPlayerStore::LogName(options.db.string()),
                 options.content.string());
    // Tests and scripts read the port from this line.
    std::cout << "port " << server.Port() << std::endl;
    while (!stopRequested) sigsuspend(&previous);
    server.Stop();
    return 0;
}
