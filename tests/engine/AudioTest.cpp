// The audio manager's categories, music switch, delays and fades, against the silent recorder.
#include <gtest/gtest.h>

#include "engine/io/Audio.h"
#include "engine/io/SilentAudioBackend.h"

using namespace engine;

namespace {

// Audio keeps its state in statics, so it is reset on both sides of each test to keep volumes and
// pending music from leaking into the next one. TearDown runs before the fixture's members are
// destroyed, so that reset happens while the recorder still exists.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::Reset();
        Audio::SetBackend(&rec);
    }
    void TearDown() override { Audio::Reset(); }
    SilentAudioBackend rec;
};

TEST_F(AudioTest, CategoryVolumesScaleSoundsAndMuteAtZero) {
    Audio::PlaySound("zk_sfx_in_block_switch");
    Audio::SetCategoryVolume("SFX", 50);
    // Category volume is a percentage that multiplies the sound's own volume: 50% of 0.5 is
    // recorded as 0.25.
    Audio::PlaySound("zk_sfx_in_block_switch", 0.5f);
    Audio::SetCategoryVolume("SFX", 0);
    // At zero the backend gets no request at all, which is why four plays leave three events.
    Audio::PlaySound("zk_sfx_in_block_switch");
    Audio::SetCategory("zk_voice", "VOICE");
    Audio::PlaySound("zk_voice");  // its own category is still at 100
    ASSERT_EQ(rec.events().size(), 3u);
    EXPECT_FLOAT_EQ(rec.events()[0].value, 1.f);
    EXPECT_FLOAT_EQ(rec.events()[1].value, 0.25f);
    EXPECT_EQ(rec.events()[2].name, "zk_voice");
    // Values over the range are clamped, so 250 reads back as 100.
    Audio::SetCategoryVolume("SFX", 250);
    EXPECT_EQ(Audio::GetCategoryVolume("SFX"), 100);
}

TEST_F(AudioTest, MusicWaitsForItsDelayFadesOutAndObeysTheSwitch) {
    Audio::PlayMusic("BGM_Login", 1, 0.5f);
    EXPECT_FALSE(Audio::IsMusicPlaying("BGM_Login"));
    EXPECT_EQ(rec.Count(AudioEventKind::Music), 0u);
    // The delay is 0.5 s: the first tick leaves 0.2 s to wait, the second passes it.
    Audio::Tick(0.3f);
    Audio::Tick(0.3f);
    EXPECT_TRUE(Audio::IsMusicPlaying("BGM_Login"));
    EXPECT_EQ(rec.music(), "BGM_Login");

    Audio::SetCategoryVolume("BGM", 40);  // the playing track follows its category at once
    EXPECT_FLOAT_EQ(rec.musicVolume(), 0.4f);

    Audio::FadeOutMusic(1);
    // The two queries part here: IsMusicPlaying turns false when the fade begins, currentMusic
    // keeps the name until the fade is over.
    EXPECT_FALSE(Audio::IsMusicPlaying("BGM_Login"));
    EXPECT_EQ(Audio::currentMusic(), "BGM_Login");  // still audible while it fades
    Audio::Tick(1.1f);
    EXPECT_EQ(Audio::currentMusic(), "");

    Audio::SetMusicEnabled(false);
    Audio::PlayMusic("BGM_Ingame");
    EXPECT_EQ(Audio::currentMusic(), "");
    Audio::SetMusicEnabled(true);
    Audio::PlayMusic("BGM_Ingame", 1, 2);
    Audio::StopAll();  // drops the pending track too
    // Longer than the 2 s delay, so a track that was still pending would start here and be counted
    // below.
    Audio::Tick(3);
    EXPECT_EQ(rec.Count(AudioEventKind::Music, "BGM_Ingame"), 0u);
    EXPECT_EQ(rec.Count(AudioEventKind::StopAll), 1u);
}

}  // namespace

namespace {

// A long headless run records every request in its counts but keeps only the latest ones in
// full, oldest first; Clear forgets both.
TEST(SilentAudioBackendTest, KeepsTheLatestRequestsAndCountsEveryOne) {
    SilentAudioBackend rec;
    // A multiple of 40 overflows the kept list many times and is divisible by 4, so plays / 4 is
    // exactly the number of indices with i % 4 == 0.
    const size_t plays = SilentAudioBackend::kKeptEvents * 40;
    for (size_t i = 0; i < plays; ++i)
        rec.PlaySound(i % 4 ? "zk_sfx_in_block_match" : "zk_sfx_in_block_switch", 1);
    rec.PlayMusic("BGM_Ingame", 0.5f);
    rec.StopMusic();
    EXPECT_EQ(rec.Count(AudioEventKind::Sound), plays);
    EXPECT_EQ(rec.Count(AudioEventKind::Sound, "zk_sfx_in_block_switch"), plays / 4);
    EXPECT_EQ(rec.Count(AudioEventKind::Sound, "zk_sfx_in_block_match"), plays - plays / 4);
    // Counts are kept by kind and name together, so a music name does not show up among the
    // sounds.
    EXPECT_EQ(rec.Count(AudioEventKind::Sound, "BGM_Ingame"), 0u);
    EXPECT_EQ(rec.Count(AudioEventKind::Music, "BGM_Ingame"), 1u);
    EXPECT_EQ(rec.Count(AudioEventKind::StopMusic), 1u);
    ASSERT_EQ(rec.events().size(), SilentAudioBackend::kKeptEvents);
    EXPECT_EQ(rec.events()[rec.events().size() - 2].name, "BGM_Ingame");
    EXPECT_EQ(rec.events().back().kind, AudioEventKind::StopMusic);
    rec.Clear();
    EXPECT_TRUE(rec.events().empty());
    EXPECT_EQ(rec.Count(AudioEventKind::Sound), 0u);
}

}  // namespace
