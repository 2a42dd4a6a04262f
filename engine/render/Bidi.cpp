/*
 * Converts UTF-8 text from logical to visual order one line at a time. Text without right-to-left
 * characters is copied straight through; otherwise each line is decoded to code points, reordered
 * by fribidi if it needs it and encoded again. Other lines keep their original bytes.
 */
#include "engine/render/Bidi.h"

#include <fribidi.h>

#include <vector>

#include "engine/io/Utf8.h"

namespace engine {

namespace {

// Tests whole ranges rather than single letters. The four values at the end are invisible
// controls: right-to-left mark, embedding, override and isolate.
bool IsRightToLeft(char32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF) ||    // Hebrew, Arabic, Syriac, Thaana, NKo, ...
           (cp >= 0xFB1D && cp <= 0xFDFF) ||    // Hebrew and Arabic presentation forms A
           (cp >= 0xFE70 && cp <= 0xFEFF) ||    // Arabic presentation forms B
           (cp >= 0x10800 && cp <= 0x10FFF) ||  // historic right-to-left scripts
           (cp >= 0x1E800 && cp <= 0x1EFFF) ||  // Adlam, Arabic mathematical letters, ...
           cp == 0x200F || cp == 0x202B || cp == 0x202E || cp == 0x2067;
}

bool LineHasRightToLeft(std::u32string_view line) {
    for (char32_t cp : line)
        if (IsRightToLeft(cp))
            return true;
    return false;
}

std::u32string ReorderLine(std::u32string_view line) {
    std::vector<FriBidiChar> logical(line.begin(), line.end());
    std::vector<FriBidiChar> visual(logical.size() + 1, 0);
    FriBidiParType base = FRIBIDI_PAR_ON;
    const auto len = static_cast<FriBidiStrIndex>(logical.size());
    // The null arguments decline the position maps and embedding levels. On failure the line comes
    // back in logical order.
    if (!fribidi_log2vis(logical.data(), len, &base, visual.data(), nullptr, nullptr, nullptr))
        return std::u32string(line);
    std::u32string out;
    out.reserve(logical.size());
    for (FriBidiStrIndex i = 0; i < len; ++i) {
        char32_t cp = visual[static_cast<size_t>(i)];
        // Arabic shaping leaves a zero-width placeholder where two letters became one ligature.
        if (cp == 0xFEFF)
            continue;
        out.push_back(cp);
    }
    return out;
}

}  // namespace

bool HasRightToLeft(std::string_view utf8) {
    // Next moves pos past the code point it reads, so the loop has no step of its own.
    for (size_t pos = 0; pos < utf8.size();)
        if (IsRightToLeft(Utf8::Next(utf8, pos)))
            return true;
    return false;
}

std::string ReorderForDisplay(std::string_view utf8) {
    if (!HasRightToLeft(utf8))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    size_t start = 0;
    while (true) {
        size_t nl = utf8.find('\n', start);
        std::string_view lineBytes =
            utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::u32string line = Utf8::Decode(lineBytes);
        if (LineHasRightToLeft(line))
            out += Utf8::Encode(ReorderLine(line));
        else
            out += lineBytes;
        // Checked after the line is written, so the last line gets no added newline. Text ending
        // in a newline yields one more, empty line and keeps its newline.
        if (nl == std::string_view::npos)
            break;
        out.push_back('\n');
        start = nl + 1;
    }
    return out;
}

}  // namespace engine
