/*
 * Plays sounds and music by name through SDL_mixer. The constructor opens the device, and unless
 * that succeeds the play and control calls do nothing. A name is looked up in an index of the
 * sound folder, built at the first lookup, and the loaded file is then cached until the destructor
 * frees it. Failed loads are cached as null too, so a missing sound costs one lookup.
 */
#include "engine/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/io/Assets.h"

namespace engine {

// A failure stores its reason in error_, shuts down what was started so far and leaves open_
// false, so the destructor has nothing to undo.
SdlAudioBackend::SdlAudioBackend(std::string soundFolder) : folder_(std::move(soundFolder)) {
    if (folder_.empty())
        folder_ = (Assets::ContentPath() / "sound").string();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // No device listed: opening the default one would only fail (noisily, with ALSA).
    if (SDL_GetNumAudioDevices(0) == 0) {
        error_ = std::string("the ") + SDL_GetCurrentAudioDriver() + " driver lists no device";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error_ = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // At most 24 sounds play at once; a further one finds no free channel and PlaySound returns
    // false.
    Mix_AllocateChannels(24);
    open_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_)
        return;
    // Playback stops before the data it reads is freed, and the data is freed before the mixer
    // that loaded it closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [n, c] : chunks_)
        if (c)
            Mix_FreeChunk(c);
    for (auto& [n, m] : music_)
        if (m)
            Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the path for a name, or null. The pointer stays valid because files_ is not changed
// after the scan.
const std::string* SdlAudioBackend::FileOf(const std::string& name) {
    if (!indexed_) {
        // Set before the scan, so a missing or unreadable folder is not walked again at each new
        // name.
        indexed_ = true;
        std::error_code ec;
        if (std::filesystem::is_directory(folder_, ec))
            for (auto it = std::filesystem::recursive_directory_iterator(folder_, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                std::string ext = it->path().extension().string();
                std::transform(ext.begin(), ext.end(), ext.begin(),
                               [](unsigned char ch) { return std::tolower(ch); });
                // Keys are file names without folder or extension. If two files share one, emplace
                // keeps whichever was walked first.
                if (ext == ".wav" || ext == ".ogg" || ext == ".mp3" || ext == ".flac")
                    files_.emplace(it->path().stem().string(), it->path().string());
            }
    }
    auto it = files_.find(name);
    if (it != files_.end())
        return &it->second;
    // Reports a name once, and stays silent when the folder holds no sounds at all.
    if (missing_.insert(name).second && !files_.empty())
        std::fprintf(stderr, "[audio] no file for \"%s\" under %s\n", name.c_str(), folder_.c_str());
    return nullptr;
}

bool SdlAudioBackend::PlaySound(const std::string& name, float volume) {
    if (!open_)
        return false;
    auto it = chunks_.find(name);
    if (it == chunks_.end()) {
        const std::string* file = FileOf(name);
        Mix_Chunk* chunk = file ? Mix_LoadWAV(file->c_str()) : nullptr;
        it = chunks_.emplace(name, chunk).first;
    }
    if (!it->second)
        return false;
    int channel = Mix_PlayChannel(-1, it->second, 0);
    if (channel < 0)
        return false;
    // Volume belongs to the channel, which may still have the setting of its last sound. 0.5
    // becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    return true;
}

bool SdlAudioBackend::PlayMusic(const std::string& name, float volume) {
    if (!open_)
        return false;
    auto it = music_.find(name);
    if (it == music_.end()) {
        const std::string* file = FileOf(name);
        Mix_Music* m = file ? Mix_LoadMUS(file->c_str()) : nullptr;
        it = music_.emplace(name, m).first;
    }
    // Starting a track while another fades out would wait for the fade; cut it instead.
    Mix_HaltMusic();
    // The old track has already been halted, so an unknown name leaves silence.
    if (!it->second)
        return false;
    Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    // -1 repeats the track until it is stopped.
    return Mix_PlayMusic(it->second, -1) == 0;
}

void SdlAudioBackend::SetMusicVolume(float volume) {
    if (open_)
        Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

void SdlAudioBackend::StopMusic() {
    if (open_)
        Mix_HaltMusic();
}

void SdlAudioBackend::FadeOutMusic(float seconds) {
    if (open_)
        Mix_FadeOutMusic(static_cast<int>(seconds * 1000));
}

void SdlAudioBackend::StopAllSounds() {
    if (open_)
        Mix_HaltChannel(-1);
}

}  // namespace engine
