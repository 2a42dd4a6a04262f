#pragma once
// RFC 4180 CSV: fields separated by a separator (',' by default), records by CRLF or LF; a field
// in double quotes may hold separators, line breaks and doubled quotes (""). A UTF-8 byte-order
// mark at the start is skipped; a line break at the very end does not start another record.
//
//   Result<Csv::Table> rows = Csv::Parse(text);   // rows.value()[r][c]
//
// A quoted field that never closes is an error (the table would silently swallow the rest of the
// file). A stray quote inside an unquoted field, or text after a closing quote, is kept as text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class Csv {
public:
    using Row = std::vector<std::string>;
    using Table = std::vector<Row>;

    static Result<Table> Parse(std::string_view text, char separator = ',');
};

}  // namespace engine
