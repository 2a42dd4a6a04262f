#pragma once
// The device side of Audio (Audio.h): SDL2_mixer in the window, a silent recorder when headless
// or when no audio device exists. Volumes are 0..1, already scaled by the category volume. Names
// are the game's sound names; the backend finds their files (content/sound/) or ignores them.
#include <string>

namespace engine {

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // A one-shot sound; false when it cannot be played (no such sound, no free channel).
    virtual bool PlaySound(const std::string& name, float volume) = 0;
    // Replaces the music that plays (also one fading out); it loops until stopped.
    virtual bool PlayMusic(const std::string& name, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void FadeOutMusic(float seconds) = 0;
    virtual void StopAllSounds() = 0;
};

}  // namespace engine
