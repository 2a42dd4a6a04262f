#pragma once
// An audio backend that plays nothing and records the requests, for headless runs, tests and
// machines without an audio device. It keeps the latest `kKeptEvents` requests in full and a count
// of every request by kind and name, so that a run of any length holds no more than that: a
// hundred levels headless cost no more memory than one.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/io/IAudioBackend.h"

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

    static constexpr size_t kKeptEvents = 256;

    // The latest requests, oldest first (at most kKeptEvents).
    const std::deque<AudioEvent>& events() const { return events_; }
    void Clear();
    // Requests of `kind` (of that name, unless empty) since the start or the last Clear.
    size_t Count(AudioEventKind kind, std::string_view name = {}) const;
    // The music last started, and its volume now; empty after a stop.
    const std::string& music() const { return music_; }
    float musicVolume() const { return musicVolume_; }

private:
    void Record(AudioEventKind kind, const std::string& name, float value);

    std::deque<AudioEvent> events_;
    // Looked up by (kind, name) without making a string of the name.
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            if (a.first != b.first)
                return a.first < b.first;
            return std::string_view(a.second) < std::string_view(b.second);
        }
    };
    std::map<std::pair<AudioEventKind, std::string>, size_t, KeyLess> counts_;
    std::string music_;
    float musicVolume_ = 0;
};

}  // namespace engine
