/*
 * Plays sounds and one music track through a replaceable backend, scaling each volume by its
 * category. All calls work on one shared AudioState, which remembers the current track and its
 * delay or fade. Tick counts those two timers down, so delayed starts and the end of fades need
 * Attach, or a regular call to Tick. The backend does the actual playing and fading, while this
 * code keeps track of which music counts as current.
 */
#include "engine/io/Audio.h"

#include <algorithm>
#include <map>

#include "engine/io/IAudioBackend.h"
#include "engine/io/SilentAudioBackend.h"

namespace engine {

namespace {
struct AudioState {
    SilentAudioBackend silent;
    // Not owned: it must stay alive until another backend is set or Reset is called. Null selects
    // the silent one.
    IAudioBackend* backend = nullptr;
    std::map<std::string, int, std::less<>> volumes;
    std::map<std::string, std::string, std::less<>> categories;
    bool musicEnabled = true;
    std::string music;      // playing, or waiting for its delay
    float musicVolume = 1;  // the track's own 0..1
    float delayLeft = 0;    // > 0 while waiting to start
    float fadeLeft = 0;     // > 0 while fading out
};
AudioState& S() {
    static AudioState s;
    return s;
}
// Kept as strings because CategoryOf returns a reference, which a temporary could not back.
const std::string kSfxName = Audio::kSfx;
const std::string kBgmName = Audio::kBgm;

// Category volumes are percentages: a sound at 0.5 in a category at 80 plays at 0.4.
float Scaled(float volume, std::string_view category) {
    return std::clamp(volume, 0.f, 1.f) * static_cast<float>(Audio::GetCategoryVolume(category)) / 100.f;
}

void StartMusicNow() {
    auto& s = S();
    s.delayLeft = 0;
    s.fadeLeft = 0;
    Audio::backend().PlayMusic(s.music, Scaled(s.musicVolume, Audio::CategoryOf(s.music, true)));
}
}  // namespace

void Audio::SetBackend(IAudioBackend* backend) {
    S().backend = backend;
}
IAudioBackend& Audio::backend() {
    auto& s = S();
    return s.backend ? *s.backend : s.silent;
}

// The hook keeps a reference to the world, so it must not run after the world is gone. Attach
// once, as every further hook would make the shared timers run faster.
HookId Audio::Attach(World& world) {
    return world.AddHook(FramePhase::EndOfFrame, [&world] { Tick(world.time().unscaledDeltaTime); });
}

void Audio::Tick(float dt) {
    auto& s = S();
    if (s.delayLeft > 0) {
        s.delayLeft -= dt;
        // A delay of 0.5 with ticks of 0.2 leaves 0.3, 0.1, then -0.1, so the track starts on the
        // third tick.
        if (s.delayLeft <= 0)
            StartMusicNow();
    }
    if (s.fadeLeft > 0) {
        s.fadeLeft -= dt;
        if (s.fadeLeft <= 0) {
            s.fadeLeft = 0;
            // Only the name is forgotten here; the backend was given the fade's length when it
            // began.
            s.music.clear();
        }
    }
}

void Audio::Reset() {
    auto& s = S();
    s.backend = nullptr;
    s.silent.Clear();
    s.silent.StopMusic();
    s.silent.Clear();
    s.volumes.clear();
    s.categories.clear();
    s.musicEnabled = true;
    s.music.clear();
    s.musicVolume = 1;
    s.delayLeft = s.fadeLeft = 0;
}

void Audio::SetCategoryVolume(std::string_view category, int volume) {
    auto& s = S();
    volume = std::clamp(volume, 0, 100);
    s.volumes[std::string(category)] = volume;
    // A track still waiting for its delay needs no update, since StartMusicNow reads the category
    // volume when it starts.
    if (!s.music.empty() && s.delayLeft <= 0 && CategoryOf(s.music, true) == category)
        backend().SetMusicVolume(Scaled(s.musicVolume, category));
}

int Audio::GetCategoryVolume(std::string_view category) {
    auto& v = S().volumes;
    auto it = v.find(category);
    return it == v.end() ? 100 : it->second;
}

void Audio::SetCategory(std::string_view name, std::string_view category) {
    S().categories[std::string(name)] = std::string(category);
}

// A name with no category of its own falls back to the default for music or for sounds. The
// reference may point into the map, so it should not be kept across SetCategory or Reset.
const std::string& Audio::CategoryOf(std::string_view name, bool music) {
    auto& c = S().categories;
    auto it = c.find(name);
    if (it != c.end())
        return it->second;
    return music ? kBgmName : kSfxName;
}

void Audio::PlaySound(std::string_view name, float volume) {
    if (name.empty())
        return;
    float v = Scaled(volume, CategoryOf(name, false));
    // A sound that would be inaudible never reaches the backend.
    if (v <= 0)
        return;
    backend().PlaySound(std::string(name), v);
}

// Turning music off forgets the track, so turning it on again stays quiet until the next
// PlayMusic.
void Audio::SetMusicEnabled(bool enabled) {
    auto& s = S();
    if (s.musicEnabled == enabled)
        return;
    s.musicEnabled = enabled;
    if (!enabled)
        StopMusic();
}

bool Audio::musicEnabled() {
    return S().musicEnabled;
}

void Audio::PlayMusic(std::string_view name, float volume, float delaySeconds) {
    auto& s = S();
    if (!s.musicEnabled || name.empty())
        return;
    s.music.assign(name);
    s.musicVolume = std::clamp(volume, 0.f, 1.f);
    // Ends the countdown of an earlier fade, which would otherwise clear the new track's name in
    // Tick.
    s.fadeLeft = 0;
    if (delaySeconds > 0) {
        s.delayLeft = delaySeconds;
        return;
    }
    StartMusicNow();
}

bool Audio::IsMusicPlaying(std::string_view name) {
    auto& s = S();
    return !s.music.empty() && s.delayLeft <= 0 && s.fadeLeft <= 0 && s.music == name;
}

// Also names a track that is waiting or fading, for which IsMusicPlaying says false.
const std::string& Audio::currentMusic() {
    return S().music;
}

void Audio::StopMusic() {
    auto& s = S();
    // Worked out before the fields are cleared, since the answer depends on them.
    bool wasStarted = !s.music.empty() && s.delayLeft <= 0;
    s.music.clear();
    s.delayLeft = s.fadeLeft = 0;
    if (wasStarted)
        backend().StopMusic();
}

void Audio::FadeOutMusic(float seconds) {
    auto& s = S();
    if (s.music.empty())
        return;
    // A waiting track has nothing to fade, and a length of zero or less means an immediate stop.
    if (s.delayLeft > 0 || seconds <= 0) {
        StopMusic();
        return;
    }
    s.fadeLeft = seconds;
    backend().FadeOutMusic(seconds);
}

void Audio::StopAll() {
    backend().StopAllSounds();
    StopMusic();
}

}  // namespace engine
