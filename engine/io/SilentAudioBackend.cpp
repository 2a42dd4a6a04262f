/*
 * Each playback request passes through Record, which feeds two stores: a bounded queue with the
 * details and a map of running counts. The music name and volume are kept apart from both, so
 * Clear forgets the requests but not what is playing.
 */
#include "engine/io/SilentAudioBackend.h"

namespace engine {

void SilentAudioBackend::Record(AudioEventKind kind, const std::string& name, float value) {
    // Only the queue loses its oldest entry; the count for that request stays.
    if (events_.size() == kKeptEvents)
        events_.pop_front();
    events_.push_back({kind, name, value});
    auto it = counts_.find(std::pair<AudioEventKind, std::string_view>(kind, name));
    if (it == counts_.end())
        it = counts_.emplace(std::pair(kind, name), 0).first;
    ++it->second;
}

void SilentAudioBackend::Clear() {
    events_.clear();
    counts_.clear();
}

bool SilentAudioBackend::PlaySound(const std::string& name, float volume) {
    Record(AudioEventKind::Sound, name, volume);
    return true;
}

bool SilentAudioBackend::PlayMusic(const std::string& name, float volume) {
    Record(AudioEventKind::Music, name, volume);
    music_ = name;
    musicVolume_ = volume;
    return true;
}

void SilentAudioBackend::SetMusicVolume(float volume) {
    // The volume event carries the name of the current music, or an empty name when none is
    // playing.
    Record(AudioEventKind::MusicVolume, music_, volume);
    musicVolume_ = volume;
}

void SilentAudioBackend::StopMusic() {
    // Recorded before the name is cleared, so that the event says which music was stopped.
    Record(AudioEventKind::StopMusic, music_, 0);
    music_.clear();
}

void SilentAudioBackend::FadeOutMusic(float seconds) {
    Record(AudioEventKind::FadeOutMusic, music_, seconds);
}

void SilentAudioBackend::StopAllSounds() {
    Record(AudioEventKind::StopAll, {}, 0);
}

size_t SilentAudioBackend::Count(AudioEventKind kind, std::string_view name) const {
    if (!name.empty()) {
        auto it = counts_.find(std::pair<AudioEventKind, std::string_view>(kind, name));
        return it == counts_.end() ? 0 : it->second;
    }
    size_t n = 0;
    // An empty name sorts before all others, so the search lands on the first entry of this kind,
    // and the walk ends where the next kind begins.
    for (auto it = counts_.lower_bound(std::pair<AudioEventKind, std::string_view>(kind, {}));
         it != counts_.end() && it->first.first == kind; ++it)
        n += it->second;
    return n;
}

}  // namespace engine
