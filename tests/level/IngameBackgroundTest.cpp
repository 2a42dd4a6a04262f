// The picture behind the board: the episode's in-level background, covering the whole view on
// every screen shape the game runs on, behind the tiles and pieces.
#include <memory>
#include <string>

#include "LevelPlayFixture.h"
#include "data/DataManager.h"
#include "data/episodes/EpisodeData.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "level/flow/IngameBackground.h"

namespace levelplay {
namespace {

// Starts a level with an episode's picture set, changes the camera's aspect and compares the drawn
// bounds with the camera's view, once for each of these screen shapes. A second fixture starts
// without an episode and expects the renderer to stay disabled.
struct ScreenShape {
    const char* name;
    float aspect;
};

class IngameBackgroundTest : public LevelPlayFixture, public ::testing::WithParamInterface<ScreenShape> {
protected:
    // The current episode lives in DataManager, outside the fixture, so it is cleared here lest a
    // later test start with this picture.
    void TearDown() override {
        DataManager::EpisodeProgress().currentEpisodeData.reset();
        LevelPlayFixture::TearDown();
    }
};

TEST_P(IngameBackgroundTest, TheEpisodesPictureCoversTheViewBehindTheBoard) {
    auto episode = std::make_shared<EpisodeData>();
    episode->ingameBG = "EP10021_IngameBG";
    DataManager::EpisodeProgress().currentEpisodeData = episode;
    Start(Record(PlainRows(), 12, "b1_2"));
    // The aspect changes after the level has started, so the picture has to fit itself again in
    // the frame that follows.
    scene.camera->set_aspect(GetParam().aspect);
    Step();
    engine::SpriteRenderer* picture = scene.background->image.Get();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->enabled());
    EXPECT_EQ(picture->sprite, "EP10021_IngameBG");
    const engine::Rect drawn = picture->WorldBounds();
    const engine::Vector3 eye = scene.camera->transform()->position();
    // The orthographic size is half the view's height, and the aspect turns it into half the
    // width: at 2400 x 1080 the view is about 2.22 times as wide as it is high.
    const float halfHeight = scene.camera->orthographicSize;
    const float halfWidth = halfHeight * GetParam().aspect;
    EXPECT_LE(drawn.xMin(), eye.x - halfWidth);
    EXPECT_GE(drawn.xMax(), eye.x + halfWidth);
    EXPECT_LE(drawn.yMin(), eye.y - halfHeight);
    EXPECT_GE(drawn.yMax(), eye.y + halfHeight);
}

INSTANTIATE_TEST_SUITE_P(Screens, IngameBackgroundTest,
                         ::testing::Values(ScreenShape{"Wide", 2400.f / 1080.f},
                                           ScreenShape{"Classic", 1280.f / 720.f},
                                           ScreenShape{"Square", 1024.f / 768.f}),
                         [](const auto& info) { return std::string(info.param.name); });

class NoEpisodePictureTest : public LevelPlayFixture {};

TEST_F(NoEpisodePictureTest, NothingIsDrawnBehindTheBoard) {
    DataManager::EpisodeProgress().currentEpisodeData.reset();
    Start(Record(PlainRows(), 12, "b1_2"));
    Step();
    // The renderer still exists without an episode; it is only switched off.
    EXPECT_FALSE(scene.background->image->enabled());
}

}  // namespace
}  // namespace levelplay
