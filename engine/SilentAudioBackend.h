#pragma once
// An audio backend that plays nothing and records every request, for headless runs, tests and
// machines without an audio device.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/IAudioBackend.h"

namespace engine {

enum class AudioEventKind : uint8_t {
    Sound = 0,
    Music = 1,
    MusicVolume = 2,
    StopMusic = 3,
    FadeOutMusic = 4,
    StopAll = 5
};

struct AudioEvent {
    AudioEventKind kind;
    std::string name;
    float value = 0;  // volume, or the fade time in seconds
};

class SilentAudioBackend : public IAudioBackend {
public:
    bool PlaySound(const std::string& name, float volume) override;
    bool PlayMusic(const std::string& name, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    void FadeOutMusic(float seconds) override;
    void StopAllSounds() override;

    const std::vector<AudioEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }
    size_t Count(AudioEventKind kind, std::string_view name = {}) const;
    // The music last started, and its volume now; empty after a stop.
    const std::string& music() const { return music_; }
    float musicVolume() const { return musicVolume_; }

private:
    std::vector<AudioEvent> events_;
    std::string music_;
    float musicVolume_ = 0;
};

}  // namespace engine
