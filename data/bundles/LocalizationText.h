#pragma once
// The one lookup of every visible text. The main table ships in the content folder
// ("texts/Localization.csv": a key column, then one column per language); the episode tables that
// DownloadLanguageText fetches are merged into it. A world service with static accessors; Init
// also installs the lookup for the framework's localised labels.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/LocalizationTable.h"

namespace engine {
class World;
}

class LocalizationText {
public:
    static constexpr const char* MainTablePath = "texts/Localization.csv";
    static constexpr const char* DefaultLanguage = "English";

    explicit LocalizationText(engine::World&) {}

    // Loads the main table once (a missing or broken table is logged; texts then read empty).
    static void Init();
    // The current language's text of `key` in logical order (the text component reorders
    // right-to-left lines when it draws them); the empty text when the key has none.
    static std::string GetText(std::string_view key);
    static void SetLanguage(const std::string& language);
    // The episode's table is in the folder of the current text version.
    static bool IsCachedEpisodeScriptTextFile(int32_t episodeCode);
    // Merges a CSV table into the main one; the import's complaint, or empty.
    static std::string MergeTable(std::string_view csv);
    static engine::LocalizationTable& Table();

private:
    static LocalizationText& Shared();
    engine::LocalizationTable _table;
    bool _initialised = false;
};
