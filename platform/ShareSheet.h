#pragma once
// The device's share sheet: the picture (and its subject and text) is written into the folder
// "Shared" of the persistent data folder, under a name of its own, and the player is told where
// (a screen notice). Returns the written file, or "" when the picture could not be read.
// A world service.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace platform {

class ShareSheet {
public:
    static constexpr const char* FolderName = "Shared";

    explicit ShareSheet(engine::World& world) : _world(world) {}
    std::filesystem::path Share(const std::filesystem::path& picture, const std::string& subject,
                                const std::string& text);
    const std::vector<std::filesystem::path>& shared() const { return _shared; }

private:
    engine::World& _world;
    std::vector<std::filesystem::path> _shared;
};

}  // namespace platform
