/*
 * A share runs in a fixed order: read the picture, write the copy, write a JSON file with the same
 * base name, remember the path, tell the player. Failing to read or to copy the picture ends it
 * with a notice and an empty path, before anything joins the shared list.
 */
#include "platform/ShareSheet.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "platform/ScreenNotice.h"

namespace platform {

std::filesystem::path ShareSheet::Share(const std::filesystem::path& picture, const std::string& subject,
                                        const std::string& text) {
    auto bytes = engine::Assets::ReadBytes(picture);
    if (!bytes || bytes.value().empty()) {
        _world.GetService<ScreenNotice>()->Show("Nothing to share: the picture is missing");
        return {};
    }
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::filesystem::path folder = engine::Assets::PersistentDataPath() / FolderName;
    // The count tells apart two shares made in the same millisecond: a stamp of 5000 gives
    // share_5000_0 and then share_5000_1.
    const std::string base = "share_" + std::to_string(stamp) + "_" + std::to_string(_shared.size());
    const std::filesystem::path file = folder / (base + picture.extension().string());
    if (!engine::Assets::WriteFileAtomic(file, bytes.value())) {
        _world.GetService<ScreenNotice>()->Show("The picture could not be shared");
        return {};
    }
    (void)engine::Assets::WriteTextAtomic(folder / (base + ".json"),
                                          nlohmann::json{{"subject", subject}, {"text", text}}.dump());
    // The picture alone decides success. The result of writing the JSON file is ignored, so a
    // listed path does not promise that the subject and text are beside it.
    _shared.push_back(file);
    _world.GetService<ScreenNotice>()->Show("Shared: the picture is in " + file.string());
    return file;
}

}  // namespace platform
