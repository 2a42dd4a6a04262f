#pragma once
// The game's texts by key, one column per language, imported from CSV tables.
//
// Table layout: the first row names the columns; the first column holds the keys, every other
// column is a language named by its header ("English", "Korean", "Arabic", ...):
//
//   Key,English,Korean
//   EP10011_Title,"The first room","첫 번째 방"
//
// ImportCsv merges a table into what is there (replace mode): a key already known takes the new
// table's texts for the languages that table has; new keys and new languages are added. Line ends
// inside texts become LF.
//
// GetText gives the current language's text in logical order, or the empty text when the key has
// none in that language. Right-to-left lines are reordered for display by the engine's Text when it
// draws them, after wrapping (reordering before wrapping would break lines at the wrong places, and
// reordering twice would undo it). GetDisplayText gives the reordered text for code that draws
// without Text's layout.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class LocalizationTable {
public:
    // The number of keys the table brought; an error for text that is not CSV or has no header.
    Result<size_t> ImportCsv(std::string_view csv);

    void SetLanguage(std::string language) { language_ = std::move(language); }
    // The language set, or the first imported language when none was set.
    const std::string& language() const;
    const std::vector<std::string>& languages() const { return languages_; }

    std::string GetText(std::string_view key) const;
    std::string GetDisplayText(std::string_view key) const;
    // Nullopt when the key has no text in the current language.
    std::optional<std::string> FindText(std::string_view key) const;
    std::optional<std::string> FindText(std::string_view key, std::string_view language) const;
    bool HasKey(std::string_view key) const { return terms_.count(std::string(key)) != 0; }
    size_t size() const { return terms_.size(); }
    void Clear();

private:
    int LanguageIndex(std::string_view language) const;

    std::string language_;
    std::vector<std::string> languages_;
    std::unordered_map<std::string, std::vector<std::string>> terms_;
};

}  // namespace engine
