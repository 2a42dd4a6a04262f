/*
 * Passes a sound's name straight on to the engine's audio.
 */
#include "board/BoardSound.h"

#include "engine/Audio.h"

void BoardSound::Play(const std::string& name) {
    engine::Audio::PlaySound(name);
}
