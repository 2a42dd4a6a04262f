/*
 * Keeps each key's texts in a vector whose positions match languages_, so a lookup finds the
 * language's index first and then the key's row. ImportCsv keeps the two in step when a table
 * brings new languages. Lookups treat an unknown language, an unknown key and an empty text alike,
 * as no text.
 */
#include "engine/io/LocalizationTable.h"

#include "engine/io/Csv.h"
#include "engine/render/Bidi.h"

namespace engine {

namespace {

// Turns "\r\n" into one "\n" and a lone "\r" into "\n" as well.
std::string PlainLineEnds(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace

Result<size_t> LocalizationTable::ImportCsv(std::string_view csv) {
    auto parsed = Csv::Parse(csv);
    if (!parsed)
        return Failure(parsed.error());
    const auto& rows = parsed.value();
    if (rows.empty() || rows[0].size() < 2)
        return Failure("text table has no header with a language column");
    // Maps each table column to its index in languages_; -1 marks the key column and columns with
    // an empty header, whose cells are skipped.
    std::vector<int> column(rows[0].size(), -1);
    for (size_t c = 1; c < rows[0].size(); ++c) {
        const std::string& name = rows[0][c];
        if (name.empty())
            continue;
        int index = LanguageIndex(name);
        if (index < 0) {
            languages_.push_back(name);
            // Rows already stored grow with the language list, so that the new index is valid in
            // them.
            for (auto& [key, texts] : terms_) texts.resize(languages_.size());
            index = int(languages_.size()) - 1;
        }
        column[c] = index;
    }
    size_t imported = 0;
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        if (row.empty() || row[0].empty())
            continue;
        // A key that appears twice keeps one entry: the later row writes over the earlier one, and
        // both are counted.
        auto& texts = terms_[row[0]];
        texts.resize(languages_.size());
        // A row shorter than the header leaves the remaining languages' texts as they were, while
        // a cell that is present but empty replaces the old text with nothing.
        for (size_t c = 1; c < row.size() && c < column.size(); ++c)
            if (column[c] >= 0)
                texts[size_t(column[c])] = PlainLineEnds(row[c]);
        ++imported;
    }
    return imported;
}

// The reference may point into languages_, so an import that adds languages, or Clear, can
// invalidate it.
const std::string& LocalizationTable::language() const {
    static const std::string none;
    if (!language_.empty())
        return language_;
    return languages_.empty() ? none : languages_.front();
}

int LocalizationTable::LanguageIndex(std::string_view language) const {
    for (size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i] == language)
            return int(i);
    return -1;
}

std::optional<std::string> LocalizationTable::FindText(std::string_view key,
                                                       std::string_view language) const {
    int index = LanguageIndex(language);
    if (index < 0)
        return std::nullopt;
    auto it = terms_.find(std::string(key));
    if (it == terms_.end() || size_t(index) >= it->second.size())
        return std::nullopt;
    const std::string& text = it->second[size_t(index)];
    if (text.empty())
        return std::nullopt;
    return text;
}

std::optional<std::string> LocalizationTable::FindText(std::string_view key) const {
    return FindText(key, language());
}

std::string LocalizationTable::GetText(std::string_view key) const {
    return FindText(key).value_or(std::string());
}

std::string LocalizationTable::GetDisplayText(std::string_view key) const {
    auto text = FindText(key);
    if (!text)
        return {};
    return HasRightToLeft(*text) ? ReorderForDisplay(*text) : *text;
}

// The language set by SetLanguage survives, and applies again to the next import.
void LocalizationTable::Clear() {
    terms_.clear();
    languages_.clear();
}

}  // namespace engine
