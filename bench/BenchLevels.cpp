/*
 * Lists the shipped level files and turns one of them into settings for an automatic run. The
 * block content is loaded once, on first use, and every run's settings point to that one copy.
 */
#include "bench/BenchLevels.h"
#include "NestwellPaths.h"

#include <algorithm>

#include "board/content/BlockContent.h"
#include "data/records/LevelData.h"

namespace bench {

const BlockContent& Content() {
    static const BlockContent content = BlockContent::LoadShipped();
    return content;
}

std::vector<std::filesystem::path> ShippedLevels() {
    std::vector<std::filesystem::path> out;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(NESTWELL_CONTENT_DIR) / "levels"))
        if (entry.path().extension() == ".json")
            out.push_back(entry.path());
    // Directory iteration has no guaranteed order; sorting keeps an index into the list on the
    // same level.
    std::sort(out.begin(), out.end());
    return out;
}

LevelRunSettings AutoplaySettings(const std::filesystem::path& level) {
    LevelRunSettings settings;
    settings.level = LevelData::LoadFromFile(level);
    settings.content = &Content();
    settings.autoplay = true;
    settings.message = false;
    settings.output = [](const std::string&) {};
    return settings;
}

}  // namespace bench
