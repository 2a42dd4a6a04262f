/*
 * Splits CSV text in one pass, collecting characters in field, fields in row and rows in table.
 * Rows may differ in length; nothing here compares their widths.
 */
#include "engine/io/Csv.h"

namespace engine {

Result<Csv::Table> Csv::Parse(std::string_view text, char separator) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    Table table;
    // Without this, empty text would give one row with one empty field.
    if (text.empty())
        return table;
    Row row;
    std::string field;
    size_t i = 0;
    size_t line = 1;
    // The pass at i == size stores the last field when no line break follows it: "a," gives "a"
    // and an empty field.
    while (i <= text.size()) {
        if (i == text.size()) {
            row.push_back(std::move(field));
            table.push_back(std::move(row));
            break;
        }
        char c = text[i];
        // A quote opens a quoted field only as its first character.
        if (c == '"' && field.empty()) {
            // Quoted field: up to the closing quote; "" is one quote.
            size_t start = line;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char q = text[i];
                if (q == '"') {
                    // A doubled quote is taken as a pair before a single one can close the field:
                    // "a""b" in quotes reads as a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (q == '\n')
                    ++line;
                field += q;
                ++i;
            }
            if (!closed)
                return Failure("CSV: quoted field opened on line " + std::to_string(start) + " never closes");
            // Text after the closing quote up to the separator is kept as it stands.
            while (i < text.size() && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                field += text[i++];
            // The separator or line break is left for the next pass, which stores the field.
            continue;
        }
        if (c == separator) {
            row.push_back(std::move(field));
            // A moved-from string has no certain content, and the quote test above needs an empty
            // one.
            field.clear();
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            table.push_back(std::move(row));
            row.clear();
            // CRLF counts as one break and a lone CR also ends a record. A blank line gives a row
            // with one empty field.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            ++line;
            if (i == text.size())
                break;  // the final line break ends the last record
            continue;
        }
        field += c;
        ++i;
    }
    return table;
}

}  // namespace engine
