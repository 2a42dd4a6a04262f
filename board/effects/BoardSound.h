#pragma once
// The board's sounds by name ("zk_sfx_in_..."), played through the engine's audio.
#include <string>

class BoardSound {
public:
    static void Play(const std::string& name);
};
