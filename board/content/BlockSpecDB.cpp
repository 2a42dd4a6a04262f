/*
 * Keeps the records in a list and finds them by code through a table of list positions. Loading
 * refuses duplicate codes and builds the table at once; a list filled by hand gets its table on
 * the first lookup.
 */
#include "board/content/BlockSpecDB.h"

#include "data/defines/JsonReader.h"

const BlockSpec* BlockSpecDB::getBlockSpec(std::string_view code) const {
    if (!_built)
        init();
    auto it = mBlockSpec.find(code);
    if (it == mBlockSpec.end())
        return nullptr;
    return &blockSpecList[it->second];
}

void BlockSpecDB::init() const {
    // _built stays true after the first build, so code that changes the list later must call init
    // again.
    mBlockSpec.clear();
    for (std::size_t i = 0; i < blockSpecList.size(); ++i) {
        if (blockSpecList[i].code.empty())
            continue;
        // emplace keeps the first entry, so in a list filled by hand the earlier of two equal
        // codes wins.
        mBlockSpec.emplace(blockSpecList[i].code, i);
    }
    _built = true;
}

BlockSpecDB BlockSpecDB::LoadFromFile(const std::filesystem::path& path) {
    const nlohmann::json document = JsonReader::ReadFile(path);
    JsonReader root(document, path.string());
    root.RequireObject();
    root.RejectUnknownKeys({"blockSpecList"});
    JsonReader list = root.Array("blockSpecList");
    BlockSpecDB db;
    db.blockSpecList.reserve(list.Size());
    // Remembers the position of each code so that the error can point to the earlier record.
    std::unordered_map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        JsonReader entry = list.At(i);
        BlockSpec spec = BlockSpec::FromJson(entry);
        auto [it, inserted] = seen.emplace(spec.code, i);
        if (!inserted)
            entry.Fail("code", "\"" + spec.code + "\" is already used by blockSpecList[" +
                                   std::to_string(it->second) + "]");
        db.blockSpecList.push_back(std::move(spec));
    }
    db.init();
    return db;
}
