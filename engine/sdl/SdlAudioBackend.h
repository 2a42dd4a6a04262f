#pragma once
// Audio through SDL2_mixer. Sounds and music are files under the sound folder (content/sound/,
// sub-folders too) named after the sound, as .wav, .ogg, .mp3 or .flac; a name without a file
// plays nothing. When the device cannot be opened, ok() is false and the caller keeps the
// silent recorder.
#include <SDL_mixer.h>

#include <set>
#include <string>
#include <unordered_map>

#include "engine/io/IAudioBackend.h"

namespace engine {

class SdlAudioBackend : public IAudioBackend {
public:
    // The default folder is sound/ of the content folder (Assets::ContentPath).
    explicit SdlAudioBackend(std::string soundFolder = {});
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool ok() const { return open_; }
    const std::string& error() const { return error_; }

    bool PlaySound(const std::string& name, float volume) override;
    bool PlayMusic(const std::string& name, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    void FadeOutMusic(float seconds) override;
    void StopAllSounds() override;

private:
    const std::string* FileOf(const std::string& name);
    bool open_ = false;
    std::string error_;
    std::string folder_;
    bool indexed_ = false;
    std::unordered_map<std::string, std::string> files_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> music_;
    std::set<std::string> missing_;
};

}  // namespace engine
