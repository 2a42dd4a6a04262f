#pragma once
// The game's audio manager: named sounds and music tracks, each in a category ("SFX" for sounds
// and "BGM" for music unless told otherwise) whose volume is 0..100; a music switch; music that
// starts after a delay and fades out. It drives one IAudioBackend (the silent recorder until a
// backend is installed). Delays and fades run on the unscaled frame clock: the backends call
// Attach(world), or a test calls Tick.
//
//   Audio::SetCategoryVolume("SFX", 0);
//   Audio::PlayMusic("BGM_Ingame", 1.f, 0.f);
//   if (!Audio::IsMusicPlaying("BGM_Ingame")) ...
//   Audio::FadeOutMusic(1.f);
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace engine {

class IAudioBackend;

class Audio {
public:
    static constexpr const char* kSfx = "SFX";
    static constexpr const char* kBgm = "BGM";

    // Not owned; nullptr puts the silent recorder back.
    static void SetBackend(IAudioBackend* backend);
    static IAudioBackend& backend();
    // Ticks delays and fades at the end of every frame of `world`.
    static HookId Attach(World& world);
    static void Tick(float unscaledSeconds);
    // Everything back to the start: categories at 100, music on, nothing playing, silent backend.
    static void Reset();

    static void SetCategoryVolume(std::string_view category, int volume);
    static int GetCategoryVolume(std::string_view category);
    // Puts a sound or track in a category other than the default one.
    static void SetCategory(std::string_view name, std::string_view category);
    static const std::string& CategoryOf(std::string_view name, bool music);

    // volume 0..1, scaled by the category volume. Nothing plays while the category is at 0.
    static void PlaySound(std::string_view name, float volume = 1);

    static void SetMusicEnabled(bool enabled);
    static bool musicEnabled();
    // Replaces the music (a pending delayed one too). Ignored while music is switched off.
    static void PlayMusic(std::string_view name, float volume = 1, float delaySeconds = 0);
    static bool IsMusicPlaying(std::string_view name);
    // The track playing (or waiting for its delay), empty when none.
    static const std::string& currentMusic();
    static void StopMusic();
    static void FadeOutMusic(float seconds);
    // Every sound and the music.
    static void StopAll();
};

}  // namespace engine
