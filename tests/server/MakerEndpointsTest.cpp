// The maker's analytics endpoint keeps each event once (a second delivery of the same
// `event_uid` stores nothing, also across a restart) and refuses bodies that are not events; the
// cross-promotion form answers the shipped promotion with image addresses on this server.
#include "ServerFixture.h"

#include <sqlite3.h>

namespace nestwell::server::test {
namespace {

using nlohmann::json;

// Posts analytics events and promotion forms to the server and checks both its answers and what it
// stored. Event builds a valid body that the tests send as it is or spoil in one place, and Rows
// then counts what was kept by reading the SQLite file directly, not by asking the server. Because
// Rows needs that file, the two event tests are skipped on PostgreSQL.
class MakerEndpointsTest : public ServerFixture {
protected:
    static json Event(const std::string& name, const std::string& uid = "") {
        json e = {{"token", "0123456789abcdef0123456789abcdef"},
                  {"device_id", "device-1"},
                  {"custom_user_id", "42"},
                  {"event_name", name},
                  {"event_params", {{"session_id", "device-1_3_1"}}}};
        // Without an id the key is left out altogether, not sent as an empty string.
        if (!uid.empty())
            e["event_uid"] = uid;
        return e;
    }
    // Counts through a connection of its own while the server is running. A query that yields no
    // row, for example because the table is missing, gives -1, so a failure cannot pass for zero
    // stored events.
    int64_t Rows(const std::string& name) {
        sqlite3* db = nullptr;
        sqlite3_open(_db.c_str(), &db);
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM maker_analytics_events WHERE event_name = ?", -1, &count,
                           nullptr);
        sqlite3_bind_text(count, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        int64_t rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
        // The statement has to be finalized first: sqlite3_close refuses to close a connection
        // that still has one open.
        sqlite3_finalize(count);
        sqlite3_close(db);
        return rows;
    }
};

TEST_F(MakerEndpointsTest, AnEventDeliveredAgainIsStoredOnceAlsoAfterARestart) {
    if (OnPostgres())
        GTEST_SKIP() << "the maker's analytics stand-in keeps its rows only in the SQLite file";
    HttpReply first = Post("/maker/events", Event("user_start_session", "a1b2c3d4e5f60718293a4b5c6d7e8f90"));
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(first.body["duplicate"], false);
    HttpReply again = Post("/maker/events", Event("user_start_session", "a1b2c3d4e5f60718293a4b5c6d7e8f90"));
    EXPECT_EQ(again.status, 200) << "a repeat is accepted, so the client stops sending it";
    EXPECT_EQ(again.body["duplicate"], true);
    // The restart drops whatever the server held only in memory, so the next answer has to come
    // from what was stored.
    RestartServer();
    EXPECT_EQ(Post("/maker/events", Event("user_start_session", "a1b2c3d4e5f60718293a4b5c6d7e8f90"))
                  .body["duplicate"],
              true);
    // The same event name under another id is a new event: the id decides what a duplicate is, not
    // the name.
    EXPECT_EQ(Post("/maker/events", Event("user_start_session", "ffffffffffffffffffffffffffffffff"))
                  .body["duplicate"],
              false);
    // Four posts carried two different ids, so two rows remain.
    EXPECT_EQ(Rows("user_start_session"), 2);

    // Events without an id (the client's reports) are one row per post.
    Post("/maker/events", Event("user_engagement"));
    // This body is identical to the one before, yet it counts, since there is no id to match it
    // by.
    Post("/maker/events", Event("user_engagement"));
    EXPECT_EQ(Rows("user_engagement"), 2);
}

TEST_F(MakerEndpointsTest, BodiesThatAreNotEventsAreRefusedAndStoreNothing) {
    if (OnPostgres())
        GTEST_SKIP() << "the maker's analytics stand-in keeps its rows only in the SQLite file";
    struct Case {
        const char* name;
        std::string body;
    };
    // Each spoiled body starts from a valid event and differs in one field, so a 400 can be put
    // down to that field alone.
    json noToken = Event("progress");
    noToken.erase("token");
    json badToken = Event("progress");
    // The same digits as the valid token with only the letters' case changed.
    badToken["token"] = "0123456789ABCDEF0123456789ABCDEF";
    json badName = Event("progress");
    badName["event_name"] = "progress'); DROP TABLE maker_analytics_events;--";
    json badUid = Event("progress", "x");
    // Replaces the id given above, so the field is present but is an array instead of a string.
    badUid["event_uid"] = json::array({1});
    json noParams = Event("progress");
    noParams.erase("event_params");
    const Case cases[] = {
        {"not JSON", "{"},
        {"an array", "[1]"},
        {"no token", noToken.dump()},
        {"a token that is not 32 lower-case hex digits", badToken.dump()},
        {"an event name with SQL in it", badName.dump()},
        {"an id that is not a name", badUid.dump()},
        {"no parameters", noParams.dump()},
    };
    for (const Case& c : cases) EXPECT_EQ(PostRaw("/maker/events", c.body).status, 400) << c.name;
    // Also fails if the event name with SQL in it had dropped the table, as Rows would then give
    // -1.
    EXPECT_EQ(Rows("progress"), 0);
}

TEST_F(MakerEndpointsTest, TheCrossPromotionFormAnswersThePromotionWithImagesOnThisServer) {
    HttpReply reply = PostRaw("/common/api.php", "device=android&app_key=vd&cmd=get_xpm_info",
                              "application/x-www-form-urlencoded");
    ASSERT_EQ(reply.status, 200) << reply.text;
    ASSERT_EQ(reply.body["success"], true) << reply.text;
    const json& data = reply.body["data"];
    EXPECT_EQ(data["show_fail_lobby_on"], 1);
    EXPECT_TRUE(data["url"].get<std::string>().starts_with("https://"));
    const std::string banner = data["banner_image"];
    const std::string origin = "http://127.0.0.1:" + std::to_string(_server->Port());
    // Must hold before the origin is cut off below: substr throws when the address is shorter than
    // the origin, and otherwise the rest would not be a path on this server.
    ASSERT_TRUE(banner.starts_with(origin)) << banner;
    HttpReply image = Get(banner.substr(origin.size()));
    EXPECT_EQ(image.status, 200);
    // A PNG file starts with the byte 0x89 and then these three letters, hence the offset of 1.
    EXPECT_EQ(image.text.substr(1, 3), "PNG");

    // An unknown app key, an unknown command, and a form lacking both device and command. The
    // refusal is read from the body's success field; the HTTP status is not checked.
    for (const char* form :
         {"device=android&app_key=zz&cmd=get_xpm_info", "device=android&app_key=vd&cmd=other", "app_key=vd"})
        EXPECT_EQ(PostRaw("/common/api.php", form, "application/x-www-form-urlencoded").body["success"],
                  false)
            << form;
}

}  // namespace
}  // namespace nestwell::server::test
