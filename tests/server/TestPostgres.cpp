/*
 * Runs one throwaway PostgreSQL cluster for the test process and hands out databases in it. The
 * first call of Shared builds the cluster through Start, which finds the binaries, fills a
 * temporary folder with initdb and starts the server on a loopback port. NewDatabase then gives a
 * URL, and Query and Exec open their own connection to such a URL for a single call. A missing
 * install or a failed program becomes a reason text for the caller, and the destructor stops the
 * server before it deletes the folder.
 */
#include "TestPostgres.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pqxx/pqxx>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

extern char** environ;

namespace nestwell::server::test {

namespace {

// The folder of initdb and pg_ctl: on the PATH, or Debian's versioned folder.
std::string FindBinaries() {
    if (const char* path = std::getenv("PATH")) {
        std::string dirs = path;
        size_t start = 0;
        // A PATH ending in a colon leaves start equal to the size; the empty last part is then
        // skipped and the loop ends.
        while (start <= dirs.size()) {
            size_t end = dirs.find(':', start);
            std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / "initdb") &&
                std::filesystem::exists(std::filesystem::path(dir) / "pg_ctl"))
                return dir;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    // With the error code, a missing folder gives an empty loop instead of an exception.
    std::error_code ec;
    std::string best;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        auto bin = entry.path() / "bin";
        if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl") &&
            bin.string() > best)
            best = bin.string();
    }
    return best;
}

// Binding to port 0 lets the kernel choose a free port, which getsockname reads back. Returns 0
// when either call fails.
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Runs a program with its arguments (no shell), as the "postgres" user when this process is
// root; its output goes to `log`. True when it exits with 0.
bool RunProgram(std::vector<std::string> argv, const std::string& log) {
    // PostgreSQL refuses to run as root, so the command is wrapped before the argument pointers
    // are taken; a later change to argv would leave them dangling.
    if (::geteuid() == 0)
        argv.insert(argv.begin(), {"runuser", "-u", "postgres", "--"});
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Appending keeps the output of initdb and pg_ctl in one log. The actions run in order, so
    // stderr is duplicated from the stdout already opened on the file.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return false;
    // A program ended by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReadFile(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

bool TestPostgres::Wanted() {
    const char* store = std::getenv("NESTWELL_TEST_STORE");
    return store && std::string(store) == "postgresql";
}

// The static is built once, so a failed start is not retried: later calls return null with the
// same reason.
TestPostgres* TestPostgres::Shared(std::string* whyNot) {
    static std::string reason;
    static std::unique_ptr<TestPostgres> cluster = [] {
        std::unique_ptr<TestPostgres> made(new TestPostgres());
        if (!made->Start(reason))
            made.reset();
        return made;
    }();
    if (!cluster && whyNot)
        *whyNot = reason;
    return cluster.get();
}

bool TestPostgres::Start(std::string& whyNot) {
    _bin = FindBinaries();
    if (_bin.empty()) {
        whyNot = "PostgreSQL's initdb and pg_ctl are not installed";
        return false;
    }
    std::random_device random;
    _dir = (std::filesystem::temp_directory_path() / ("nestwell-pg-" + std::to_string(random()))).string();
    std::filesystem::create_directories(_dir);
    const std::string data = _dir + "/data";
    const std::string log = _dir + "/log";
    // The folder was made by root, but initdb will run as postgres and must be able to write in
    // it.
    if (::geteuid() == 0) {
        passwd* user = ::getpwnam("postgres");
        if (!user) {
            whyNot = "running as root and there is no postgres user to run the cluster as";
            return false;
        }
        if (::chown(_dir.c_str(), user->pw_uid, user->pw_gid) != 0) {
            whyNot = "cannot give the cluster's folder to the postgres user";
            return false;
        }
    }
    if (!RunProgram(
            {_bin + "/initdb", "-D", data, "-U", "nestwell", "--auth=trust", "-E", "UTF8", "--no-locale"},
            log)) {
        whyNot = "initdb failed: " + ReadFile(log);
        return false;
    }
    _port = FreePort();
    // The Unix socket goes in the cluster's own folder, and fsync is off because the data need not
    // survive a crash.
    const std::string settings = "-p " + std::to_string(_port) + " -k " + _dir +
                                 " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200";
    if (!RunProgram({_bin + "/pg_ctl", "-D", data, "-l", _dir + "/server.log", "-w", "-o", settings, "start"},
                    log)) {
        whyNot = "pg_ctl start failed: " + ReadFile(log) + ReadFile(_dir + "/server.log");
        return false;
    }
    // Set after pg_ctl has waited for the start, so the destructor stops nothing that never ran.
    _running = true;
    return true;
}

TestPostgres::~TestPostgres() {
    // Immediate mode skips the orderly shutdown, as the data is deleted next; -w waits until the
    // server has stopped.
    if (_running)
        RunProgram({_bin + "/pg_ctl", "-D", _dir + "/data", "-m", "immediate", "-w", "stop"}, _dir + "/log");
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

std::string TestPostgres::NewDatabase() {
    // Process 4321 with the counter at 0 gets test_4321_1, then test_4321_2.
    const std::string name = "test_" + std::to_string(::getpid()) + "_" + std::to_string(++_databases);
    const std::string base = "postgresql://nestwell@127.0.0.1:" + std::to_string(_port) + "/";
    {
        pqxx::connection admin(base + "postgres");
        // CREATE DATABASE cannot run inside a transaction block.
        pqxx::nontransaction create(admin);
        create.exec("CREATE DATABASE " + name);  // our own name, never outside text
    }
    return base + name;
}

// Returns the first column of the first row as text; no rows and a NULL both give nullopt.
std::optional<std::string> TestPostgres::Query(const std::string& url, const std::string& sql) {
    pqxx::connection connection(url);
    pqxx::nontransaction query(connection);
    pqxx::result rows = query.exec(sql);
    if (rows.empty() || rows[0].empty() || rows[0][0].is_null())
        return std::nullopt;
    return rows[0][0].as<std::string>();
}

void TestPostgres::Exec(const std::string& url, const std::string& statements) {
    pqxx::connection connection(url);
    // Without a transaction object to commit, the changes stay once exec returns.
    pqxx::nontransaction run(connection);
    run.exec(statements);
}

}  // namespace nestwell::server::test
