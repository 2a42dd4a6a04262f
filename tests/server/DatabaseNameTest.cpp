// What --db names: a PostgreSQL URL or an SQLite file, and the form a log line may show of it
// (never the password).
#include <gtest/gtest.h>

#include "server/store/PostgresPlayerStore.h"

namespace nestwell::server::test {
namespace {

TEST(DatabaseNameTest, AUrlsPasswordNeverReachesTheLog) {
    struct Case {
        const char* db;
        bool url;
        const char* logged;
    };
    const Case cases[] = {
        {"/var/lib/nestwell/server.db", false, "/var/lib/nestwell/server.db"},
        {"postgresql_backup.db", false, "postgresql_backup.db"},
        {"postgresql://game@db:5432/nestwell", true, "postgresql://game@db:5432/nestwell"},
        {"postgresql://game:s3cret@db:5432/nestwell", true, "postgresql://game:***@db:5432/nestwell"},
        {"postgres://game:s3cret@db/n?sslmode=require&password=other", true,
         "postgres://game:***@db/n?sslmode=require&password=***"},
        {"postgresql://db/n?password=p&user=game", true, "postgresql://db/n?password=***&user=game"},
        {"postgresql://db/n?application_name=mypassword=x", true,
         "postgresql://db/n?application_name=mypassword=x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PostgresPlayerStore::IsUrl(c.db), c.url) << c.db;
        EXPECT_EQ(PostgresPlayerStore::LogName(c.db), c.logged) << c.db;
    }
}

}  // namespace
}  // namespace nestwell::server::test
