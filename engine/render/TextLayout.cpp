/*
 * Breaks UTF-8 text into lines, measures them and searches for the largest font size that fits.
 * Layout splits the text at newlines, and with wrapping on, Wrap cuts each paragraph into segments
 * and fills lines greedily. BestFitSize repeats Layout for each size it tries. ForDisplay belongs
 * last, on finished lines, since the breaks depend on the text's reading order.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Utf8.h"
#include "engine/render/Bidi.h"

namespace engine {

namespace {

// Counts the ideographic space (0x3000) and the zero width space (0x200B), which allows a break
// without a visible gap. The no-break space is absent, so it stays inside its word.
bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0x200B;
}

// Scripts written without spaces: a line may break before and after each of their characters.
bool BreaksAnywhere(char32_t cp) {
    return (cp >= 0x3040 && cp <= 0x30FF) ||  // kana
           (cp >= 0x3400 && cp <= 0x4DBF) ||  // CJK extension A
           (cp >= 0x4E00 && cp <= 0x9FFF) ||  // CJK ideographs
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

struct Segment {
    std::string word;    // never broken unless it alone is wider than the line
    std::string spaces;  // the spaces after it, which may hang past the line's end
};

// Joining all words and spaces in order gives the paragraph back. "ab cd-ef" becomes "ab" with one
// space, "cd-" and "ef". Leading spaces form a segment with an empty word.
std::vector<Segment> Segments(std::string_view paragraph) {
    std::vector<Segment> out;
    Segment cur;
    auto flush = [&] {
        if (!cur.word.empty() || !cur.spaces.empty())
            out.push_back(std::move(cur));
        cur = Segment{};
    };
    for (size_t pos = 0; pos < paragraph.size();) {
        size_t start = pos;
        char32_t cp = Utf8::Next(paragraph, pos);
        std::string_view bytes = paragraph.substr(start, pos - start);
        if (IsSpace(cp)) {
            cur.spaces += bytes;
            continue;
        }
        // A word ends once spaces have followed it, or right before a character that may stand
        // alone on a line.
        if (!cur.spaces.empty() || (BreaksAnywhere(cp) && !cur.word.empty()))
            flush();
        cur.word += bytes;
        if (BreaksAnywhere(cp) || cp == '-') {
            // The break falls after this character; following spaces still belong to it.
            size_t peek = pos;
            while (peek < paragraph.size()) {
                size_t s = peek;
                char32_t next = Utf8::Next(paragraph, peek);
                if (!IsSpace(next)) {
                    // The peek has already read past this character, so step back and let the
                    // outer loop take it.
                    peek = s;
                    break;
                }
                cur.spaces += paragraph.substr(s, peek - s);
            }
            pos = peek;
            flush();
        }
    }
    flush();
    return out;
}

// Works by whole code points, since a space such as 0x3000 takes three bytes and must not be cut
// in half.
std::string TrimTrailingSpaces(std::string s) {
    while (!s.empty()) {
        // Walk back to the start of the last code point.
        size_t start = s.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        size_t pos = start;
        if (!IsSpace(Utf8::Next(s, pos)))
            break;
        s.resize(start);
    }
    return s;
}

// "a\r\nb\n" gives "a", "b" and an empty last paragraph, so blank lines keep their height. The
// views point into the text, which has to outlive them.
std::vector<std::string_view> Paragraphs(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view p =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!p.empty() && p.back() == '\r')
            p.remove_suffix(1);
        out.push_back(p);
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return out;
}

}  // namespace

std::vector<std::string> TextLayout::Wrap(std::string_view utf8, float pixelSize, float maxWidth,
                                          const FontMetrics& m) {
    std::vector<std::string> lines;
    if (utf8.empty())
        return lines;
    for (std::string_view paragraph : Paragraphs(utf8)) {
        std::string cur;
        auto fits = [&](const std::string& s) { return m.MeasureWidth(s, pixelSize) <= maxWidth + 1e-3f; };
        // Expects cur to be empty. The spaces are added without being measured, so they cannot
        // push a word to the next line.
        auto placeOnEmptyLine = [&](const Segment& seg) {
            if (fits(seg.word)) {
                cur = seg.word;
            } else {
                // A word wider than the line: break it between code points.
                for (size_t pos = 0; pos < seg.word.size();) {
                    size_t start = pos;
                    Utf8::Next(seg.word, pos);
                    std::string candidate = cur + seg.word.substr(start, pos - start);
                    // The test for an empty cur puts at least one code point on each line, even
                    // one wider than maxWidth; without it empty lines would be pushed.
                    if (!cur.empty() && !fits(candidate)) {
                        lines.push_back(cur);
                        cur = seg.word.substr(start, pos - start);
                    } else {
                        cur = std::move(candidate);
                    }
                }
            }
            cur += seg.spaces;
        };
        for (const Segment& seg : Segments(paragraph)) {
            if (cur.empty()) {
                placeOnEmptyLine(seg);
                continue;
            }
            // The spaces hanging on cur count now, because they would stand between two words. At
            // one unit per character and width 10, "hello big world" breaks after "big": 9 units
            // fit, 15 do not.
            std::string candidate = cur + seg.word;
            if (fits(candidate)) {
                cur = std::move(candidate) + seg.spaces;
            } else {
                lines.push_back(TrimTrailingSpaces(std::move(cur)));
                cur.clear();
                placeOnEmptyLine(seg);
            }
        }
        // An empty paragraph reaches this with cur empty and still adds its blank line.
        lines.push_back(TrimTrailingSpaces(std::move(cur)));
    }
    return lines;
}

TextLayoutResult TextLayout::Layout(std::string_view utf8, const TextLayoutSettings& s,
                                    const FontMetrics& m) {
    TextLayoutResult r;
    r.pixelSize = s.pixelSize;
    if (s.wrap) {
        r.lines = Wrap(utf8, s.pixelSize, s.width, m);
    } else if (!utf8.empty()) {
        for (std::string_view p : Paragraphs(utf8)) r.lines.emplace_back(p);
    }
    const float lineHeight = m.LineHeight(s.pixelSize);
    if (s.truncate && lineHeight > 0) {
        // The small addition keeps rounding from losing a line when the height is an exact
        // multiple: 60 over 20 must give 3, not 2. A negative height gives 0, as it cannot be cast
        // to size_t.
        auto maxLines = static_cast<size_t>(std::max(0.f, std::floor(s.height / lineHeight + 1e-4f)));
        if (r.lines.size() > maxLines) {
            r.lines.resize(maxLines);
            r.fits = false;
        }
    } else if (static_cast<float>(r.lines.size()) * lineHeight > s.height + 1e-3f) {
        r.fits = false;
    }
    // Measured after truncation, so dropped lines do not count. A wrapped line can still be too
    // wide when a single character exceeds the width.
    for (const auto& line : r.lines) r.width = std::max(r.width, m.MeasureWidth(line, s.pixelSize));
    if (r.width > s.width + 1e-3f)
        r.fits = false;
    r.height = static_cast<float>(r.lines.size()) * lineHeight;
    return r;
}

// A binary search, which relies on each size below a fitting one fitting too. From 10 to 40 with
// 22 the largest that fits, it tries 25, 17, 21, 23 and 22. If nothing fits, the smaller limit is
// returned.
int TextLayout::BestFitSize(std::string_view utf8, int minSize, int maxSize, float pixelsPerUnit,
                            TextLayoutSettings settings, const FontMetrics& m) {
    if (maxSize < minSize)
        std::swap(minSize, maxSize);
    settings.truncate = false;
    auto fits = [&](int size) {
        settings.pixelSize = static_cast<float>(size) * pixelsPerUnit;
        return Layout(utf8, settings, m).fits;
    };
    int lo = minSize, hi = maxSize, best = minSize;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

std::string TextLayout::ForDisplay(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out.push_back('\n');
        // Each line is reordered by itself, so no text moves across a line break.
        out += ReorderForDisplay(lines[i]);
    }
    return out;
}

}  // namespace engine
