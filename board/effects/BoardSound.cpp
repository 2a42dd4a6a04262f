/*
 * Passes the sound name straight to the engine's audio and keeps no state of its own.
 */
#include "board/effects/BoardSound.h"

#include "engine/io/Audio.h"

void BoardSound::Play(const std::string& name) {
    engine::Audio::PlaySound(name);
}
