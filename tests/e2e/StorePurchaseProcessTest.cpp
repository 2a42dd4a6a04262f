// The store as a player reaches it: `nestwell --headless` past the first room's tutorial, the
// lobby's Store button, a jewel pack's buy button, with the platform store stand-in scripted to
// pay or to be cancelled. A paid pack reaches the embedded server's record and, at the next start,
// the device's balance; a cancelled one changes neither.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/GameStartFixture.h"

namespace {

class StorePurchaseProcessTest : public testsupport::GameStartFixture {
protected:
    using Run = testsupport::GameRun;

    static std::string Tail(const std::string& text) {
        return text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
    }
    // The jewels the embedded server keeps for the player.
    int ServerJewels() {
        int cash = -1;
        sqlite3* db = nullptr;
        const std::string path = (root / "data" / "server" / "nestwell-server.db").string();
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT user_json FROM players", -1, &st, nullptr);
            if (st && sqlite3_step(st) == SQLITE_ROW) {
                const auto user = nlohmann::json::parse(
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), nullptr, false);
                if (user.is_object())
                    cash = user.value("myInfo", nlohmann::json::object()).value("cash", -1);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return cash;
    }
    // The jewels the device shows after its login, as a --decorate run prints them.
    static int PrintedJewels(const std::string& out) {
        std::smatch m;
        if (!std::regex_search(out, m, std::regex("coins [0-9]+ jewels ([0-9]+)\n")))
            return -1;
        return std::stoi(m[1]);
    }
};

TEST_F(StorePurchaseProcessTest, ThePackBoughtFromTheLobbysStoreIsTheServersAndTheDevicesOnceOnly) {
    // A player past the first room's tutorial, whose lobby shows its buttons.
    Run placed = Nestwell({"--decorate", "10011:7:0"});
    ASSERT_EQ(placed.status, 0) << Tail(placed.err);
    const int before = ServerJewels();
    ASSERT_GE(before, 0);
    ASSERT_EQ(PrintedJewels(placed.out), before) << placed.out;

    struct Case {
        const char* script;
        int gained;
    };
    // The content's first jewel pack holds 60 jewels.
    const Case cases[] = {{"cancel", 0}, {"success", 60}};
    int expected = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Run bought = Nestwell({"--until-scene", "_2_Lobby", "--store-purchase", c.script, "--tap",
                               "StoreButton", "--tap", "Buy_qx_a_jewel_299"});
        ASSERT_EQ(bought.status, 0) << Tail(bought.err);
        EXPECT_NE(bought.out.find("tapped Buy_qx_a_jewel_299\n"), std::string::npos) << bought.out;
        expected += c.gained;
        EXPECT_EQ(ServerJewels(), expected);
        EXPECT_EQ(c.gained > 0, bought.err.find("POST /api/shop/buy/cash") != std::string::npos)
            << "only a paid purchase is confirmed";
    }

    // The next start: the device takes the server's balance, and the paid pack is not granted again.
    Run next = Nestwell({"--decorate", "10011:6:0"});  // a coin-priced variant
    ASSERT_EQ(next.status, 0) << Tail(next.err);
    EXPECT_EQ(next.err.find("POST /api/shop/buy/cash"), std::string::npos) << "nothing left to confirm";
    EXPECT_EQ(ServerJewels(), expected);
    EXPECT_EQ(PrintedJewels(next.out), expected) << next.out;
}

}  // namespace
