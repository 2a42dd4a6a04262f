#pragma once
// A throwaway PostgreSQL cluster for the server suite run against PostgreSQL: made with initdb in
// a temporary folder and started with pg_ctl on a free loopback port the first time a test asks
// for a database, stopped and deleted when the test program ends. As root the cluster runs as the
// "postgres" user (the database refuses to run as root). Each test gets a database of its own.
// bench/ServerClusterBench.cpp makes its own cluster with it too.
#include <memory>
#include <optional>
#include <string>

namespace nestwell::server::test {

class TestPostgres {
public:
    // Whether this run of the suite is the PostgreSQL one (NESTWELL_TEST_STORE=postgresql).
    static bool Wanted();
    // The shared cluster, started on first use; none (with the reason) when PostgreSQL's programs
    // are not installed or the cluster does not start.
    static TestPostgres* Shared(std::string* whyNot = nullptr);

    // A new empty database's URL.
    std::string NewDatabase();
    // Runs one SQL statement in the database of `url` as psql would, and gives its first value.
    std::optional<std::string> Query(const std::string& url, const std::string& sql);
    // Runs statements (separated by ";") in the database of `url`, outside a transaction.
    void Exec(const std::string& url, const std::string& statements);

    ~TestPostgres();

private:
    TestPostgres() = default;
    bool Start(std::string& whyNot);

    std::string _bin;
    std::string _dir;
    int _port = 0;
    int _databases = 0;
    bool _running = false;
};

}  // namespace nestwell::server::test
