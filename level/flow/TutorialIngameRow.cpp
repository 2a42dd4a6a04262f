/*
 * Reads one tutorial row from a JSON object, passing zero or empty text as each field's default.
 * Position fields stay text here; ParsePositions separately turns a text list into coordinates.
 */
#include "level/flow/TutorialIngameRow.h"

#include <charconv>

#include "data/defines/JsonReader.h"

namespace {

bool ParseInt(std::string_view text, int32_t& out) {
    if (text.empty())
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character it can't use, so without the end check "3a" would
    // pass as 3.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

TutorialIngameData TutorialIngameRow::FromJson(const nlohmann::json& json, const std::string& source) {
    JsonReader reader(json, source);
    reader.RequireObject();
    TutorialIngameData row;
    row.tid = reader.Int("tid", 0);
    row.gid = reader.Int("gid", 0);
    row.order = reader.Int("order", 0);
    row.text_key = reader.String("text_key", "");
    row.blocker_position = reader.String("blocker_position", "");
    row.is_action = reader.Int("is_action", 0);
    row.text_location = reader.Int("text_location", 0);
    row.text_location_y = reader.String("text_location_y", "");
    row.finger_position = reader.String("finger_position", "");
    row.arrow_position = reader.String("arrow_position", "");
    row.item_index = reader.Int("item_index", 0);
    row.app_event_num = reader.Int("app_event_num", 0);
    row.t_type = reader.Int("t_type", 0);
    return row;
}

// Malformed items are skipped without an error, the rest keep their order: "3_4^5^6_7" gives (3,
// 4) and (6, 7), as "5" has no '_'.
std::vector<Coordi> TutorialIngameRow::ParsePositions(const std::string& text) {
    std::vector<Coordi> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('^', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view item(text.data() + start, end - start);
        const size_t sep = item.find('_');
        int32_t col = 0, row = 0;
        if (sep != std::string_view::npos && ParseInt(item.substr(0, sep), col) &&
            ParseInt(item.substr(sep + 1), row))
            out.emplace_back(col, row);
        // After the last item end equals the text's size, so start becomes size + 1 and the loop
        // ends.
        start = end + 1;
    }
    return out;
}
