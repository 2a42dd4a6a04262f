// `nestwell --headless --until-scene _2_Lobby --tap NAME --screenshot FILE` as its own process: the
// lobby's button is tapped through the event system once the lobby has settled, and the picture
// shows what it opened; a name that cannot be tapped ends the run without a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/headless/HeadlessBackend.h"
#include "tests/support/GameStartFixture.h"

namespace {

namespace fs = std::filesystem;

class ScreenshotTapProcessTest : public testsupport::GameStartFixture {
protected:
    using Run = testsupport::GameRun;

    static std::string Tail(const std::string& text) {
        return text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
    }
    // The brightness (0 to 765) at the left edge of the screen, halfway up: the room's wall in the
    // lobby, under the episode select's dim when that is open.
    static int LeftMiddle(const engine::ScreenPixels& px) {
        const engine::ScreenPixels::Rgba c = px.At(8, px.height / 2);
        return c.r + c.g + c.b;
    }
};

TEST_F(ScreenshotTapProcessTest, TheTappedEpisodeButtonOpensTheSelectWindowBeforeThePicture) {
    // A player past the first lobby's cutscene and tutorial, whose lobby shows its controls.
    Run placed = Nestwell({"--decorate", "10011:7:0"});
    ASSERT_EQ(placed.status, 0) << Tail(placed.err);

    const std::string lobby = (root / "lobby.png").string(), select = (root / "select.png").string();
    Run plain = Nestwell({"--until-scene", "_2_Lobby", "--window-size", "1600x720", "--screenshot", lobby});
    ASSERT_EQ(plain.status, 0) << Tail(plain.err);
    Run tapped = Nestwell({"--until-scene", "_2_Lobby", "--window-size", "1600x720", "--tap", "EpisodeButton",
                           "--screenshot", select});
    ASSERT_EQ(tapped.status, 0) << Tail(tapped.err);
    EXPECT_NE(tapped.out.find("tapped EpisodeButton\n"), std::string::npos) << tapped.out;
    EXPECT_LT(tapped.out.find("tapped EpisodeButton"), tapped.out.find("screenshot written"))
        << "the tap comes before the picture\n"
        << tapped.out;

    engine::ScreenPixels before, after;
    ASSERT_EQ(engine::HeadlessBackend::LoadPng(lobby, before), "");
    ASSERT_EQ(engine::HeadlessBackend::LoadPng(select, after), "");
    EXPECT_EQ(after.width, 1600);
    EXPECT_EQ(after.height, 720);
    EXPECT_LT(LeftMiddle(after) + 150, LeftMiddle(before)) << "the select window's dim covers the room";
}

TEST_F(ScreenshotTapProcessTest, ANameThatCannotBeTappedEndsTheRunWithoutAPicture) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::string shot = (root / "shot.png").string();
    const std::vector<Case> cases = {
        {{"--until-scene", "_2_Lobby", "--tap", "NoSuchButton", "--screenshot", shot},
         1,
         "--tap NoSuchButton names no object that is shown"},
        {{"--until-scene", "_2_Lobby", "--tap", "slot:42", "--screenshot", shot},
         1,
         "--tap slot:42 is not a slot of the room shown"},
        {{"--tap", "EpisodeButton", "--screenshot", shot}, 2, "--tap requires --until-scene"},
    };
    for (const Case& c : cases) {
        Run run = Nestwell(c.args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << Tail(run.err);
        EXPECT_FALSE(fs::exists(shot)) << c.message;
    }
}

}  // namespace
