/*
 * Appends one event per request to a growing log, while the music calls also keep the current name
 * and volume.
 */
#include "engine/SilentAudioBackend.h"

namespace engine {

bool SilentAudioBackend::PlaySound(const std::string& name, float volume) {
    events_.push_back({AudioEventKind::Sound, name, volume});
    return true;
}

bool SilentAudioBackend::PlayMusic(const std::string& name, float volume) {
    events_.push_back({AudioEventKind::Music, name, volume});
    music_ = name;
    musicVolume_ = volume;
    return true;
}

void SilentAudioBackend::SetMusicVolume(float volume) {
    events_.push_back({AudioEventKind::MusicVolume, music_, volume});
    musicVolume_ = volume;
}

void SilentAudioBackend::StopMusic() {
    // Logged before the name is cleared, so the event still tells which music was stopped.
    events_.push_back({AudioEventKind::StopMusic, music_, 0});
    music_.clear();
}

void SilentAudioBackend::FadeOutMusic(float seconds) {
    // Only the request is logged: music_ stays set until StopMusic or the next PlayMusic.
    events_.push_back({AudioEventKind::FadeOutMusic, music_, seconds});
}

void SilentAudioBackend::StopAllSounds() {
    events_.push_back({AudioEventKind::StopAll, {}, 0});
}

// An empty name matches every event of that kind.
size_t SilentAudioBackend::Count(AudioEventKind kind, std::string_view name) const {
    size_t n = 0;
    for (auto& e : events_)
        if (e.kind == kind && (name.empty() || e.name == name))
            ++n;
    return n;
}

}  // namespace engine
