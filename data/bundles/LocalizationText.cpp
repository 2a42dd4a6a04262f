/*
 * Text lookups, language changes and merges all go through Shared() to the one table held by the
 * current world's service, so a world with that service must be current before they are called.
 * Init fills the table, picks the default language and gives the labels their lookup; MergeTable
 * imports further rows into the same table.
 */
#include "data/bundles/LocalizationText.h"

#include <system_error>

#include "data/bundles/DownloadLanguageText.h"
#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "framework/services/TLog.h"
#include "framework/ui/UILocalization.h"

namespace {
const VexaFramework::TLog& TextLog() {
    static const VexaFramework::TLog log("LocalizationText", true);
    return log;
}
}  // namespace

LocalizationText& LocalizationText::Shared() {
    return *engine::World::Current().GetService<LocalizationText>();
}

engine::LocalizationTable& LocalizationText::Table() {
    return Shared()._table;
}

void LocalizationText::Init() {
    LocalizationText& self = Shared();
    if (self._initialised)
        return;
    // Set before the read, so a failed load is not tried again by a second Init.
    self._initialised = true;
    auto csv = engine::Assets::ReadContentText(MainTablePath);
    if (!csv) {
        TextLog().LogError(std::string("cannot read the text table ") + MainTablePath + ": " + csv.error());
    } else if (auto imported = self._table.ImportCsv(csv.value()); !imported) {
        TextLog().LogError(std::string("broken text table ") + MainTablePath + ": " + imported.error());
    }
    // Runs after a failed load too, so tables merged afterwards still have a language and the
    // labels a source.
    self._table.SetLanguage(DefaultLanguage);
    // The lambda captures nothing and finds the service at each lookup, so it follows whichever
    // world is current then.
    UILocalization::SetTextSource([](const std::string& key) { return LocalizationText::GetText(key); });
}

std::string LocalizationText::GetText(std::string_view key) {
    return Shared()._table.GetText(key);
}

void LocalizationText::SetLanguage(const std::string& language) {
    Shared()._table.SetLanguage(language);
}

bool LocalizationText::IsCachedEpisodeScriptTextFile(int32_t episodeCode) {
    // With an error code the file query does not throw; a missing folder or a failed query reads
    // as false.
    std::error_code ec;
    const auto file = DownloadLanguageText::VersionFolder() / (std::to_string(episodeCode) + ".csv");
    return std::filesystem::is_regular_file(file, ec);
}

std::string LocalizationText::MergeTable(std::string_view csv) {
    auto imported = Shared()._table.ImportCsv(csv);
    return imported ? std::string() : imported.error();
}
