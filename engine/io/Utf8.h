#pragma once
// UTF-8 decoding and encoding for the text code (layout, wrapping, bidi reordering). Decoding never
// reads past the end of its input: a malformed or truncated sequence, an overlong form or a
// surrogate becomes U+FFFD and decoding goes on with the next byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // Decodes the code point that starts at `pos` and advances `pos` past it (at least one byte).
    static char32_t Next(std::string_view s, size_t& pos);
    static std::u32string Decode(std::string_view s);
    static void Append(std::string& out, char32_t cp);
    static std::string Encode(std::u32string_view s);
};

}  // namespace engine
