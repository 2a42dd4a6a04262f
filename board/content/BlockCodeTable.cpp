/*
 * Loads a code-to-code table and looks codes up in it, with the empty text standing for a missing
 * row.
 */
#include "board/content/BlockCodeTable.h"

#include "data/defines/JsonReader.h"

const std::string& BlockCodeTable::GetDefaultCode(std::string_view code) const {
    // Static, because the function returns a reference and a miss needs a string that outlives the
    // call.
    static const std::string kEmpty;
    auto it = codeTable.find(code);
    return it == codeTable.end() ? kEmpty : it->second;
}

BlockCodeTable BlockCodeTable::LoadFromFile(const std::filesystem::path& path) {
    const nlohmann::json document = JsonReader::ReadFile(path);
    JsonReader root(document, path.string());
    root.RequireObject();
    root.RejectUnknownKeys({"codeTable"});
    BlockCodeTable table;
    for (const auto& [from, to] : root.Object("codeTable").Members()) {
        if (from.empty())
            to.Fail("a row needs a code to map from");
        std::string value = to.AsString();
        // An empty target would look exactly like a miss to callers of GetDefaultCode.
        if (value.empty())
            to.Fail("a row must map to a code");
        table.codeTable.emplace(from, std::move(value));
    }
    return table;
}
