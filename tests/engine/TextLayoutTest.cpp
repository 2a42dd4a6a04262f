// Text for display: UTF-8 decoding, right-to-left reordering, wrapping within a width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Utf8.h"
#include "engine/render/Bidi.h"
#include "engine/render/TextLayout.h"

using namespace engine;

namespace {

TEST(Utf8Test, MalformedInputBecomesReplacementWithoutReadingPastTheEnd) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    const Case cases[] = {
        {"a\xED\x95\x9C", U"a\uD55C"},        // Hangul syllable
        {"\xE2\x82", U"\uFFFD\uFFFD"},        // truncated at the end
        {"\xC0\xAF", U"\uFFFD"},              // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD"},          // surrogate
        {"\xFFx", U"\uFFFDx"},                // invalid lead byte
        {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"},   // bad continuation keeps the next byte
        {"\xF0\x9F\x98\x80", U"\U0001F600"},  // four bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::Decode(c.in), c.out) << c.in;
    }
    EXPECT_EQ(Utf8::Encode(U"a\uD55C\U0001F600"), "a\xED\x95\x9C\xF0\x9F\x98\x80");
}

TEST(BidiTest, RightToLeftRunsAreReorderedPerLine) {
    struct Case {
        const char* name;
        std::u32string logical;
        std::u32string visual;
    };
    const Case cases[] = {
        {"latin unchanged", U"Hello, world", U"Hello, world"},
        {"hangul unchanged", U"\uC548\uB155 abc", U"\uC548\uB155 abc"},
        {"hebrew word", U"\u05E9\u05DC\u05D5\u05DD", U"\u05DD\u05D5\u05DC\u05E9"},
        {"hebrew in a latin line", U"abc \u05D0\u05D1 def", U"abc \u05D1\u05D0 def"},
        // A Hebrew line keeps its number left to right and puts it at the visual left.
        {"number in a hebrew line", U"\u05D0\u05D1 123", U"123 \u05D1\u05D0"},
        {"brackets mirror", U"\u05D0(\u05D1)", U"(\u05D1)\u05D0"},
        {"lines apart", U"\u05D0\u05D1\nab", U"\u05D1\u05D0\nab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::Decode(ReorderForDisplay(Utf8::Encode(c.logical))), c.visual) << c.name;
    }
}

TEST(BidiTest, ArabicIsReversedAndJoined) {
    // "salam": seen, lam, alef, meem. Visual order puts the meem first (isolated: alef does not
    // join to its left), then lam and alef as one ligature, then the seen in its initial form.
    EXPECT_EQ(Utf8::Decode(ReorderForDisplay(Utf8::Encode(U"\u0633\u0644\u0627\u0645"))),
              (std::u32string{U'\uFEE1', U'\uFEFC', U'\uFEB3'}));
    EXPECT_TRUE(HasRightToLeft(Utf8::Encode(U"x\u0645")));
    EXPECT_FALSE(HasRightToLeft("plain \xED\x95\x9C"));
}

// The estimate at 10 pixels: Latin letters 5.5 wide, spaces and narrow letters 3, Hangul and CJK 10.
TEST(TextLayoutTest, WrapsAtSpacesAndInsideWordsOnlyWhenNeeded) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"at a space", "hello world", 40, {"hello", "world"}},
        {"fits on one line", "hello world", 60, {"hello world"}},
        {"a word wider than the line", "abcdefghij", 30, {"abcde", "fghij"}},
        {"after a hyphen", "well-known", 30, {"well-", "known"}},
        {"spaces at a break hang", "ab   cd", 12, {"ab", "cd"}},
        {"leading spaces stay", "  ab", 100, {"  ab"}},
        {"newlines and blank lines", "a\n\nb", 100, {"a", "", "b"}},
        {"hangul at spaces",
         "\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4 \xEB\x9D\xBC\xEB\xA7\x88\xEB\xB0\x94",
         35,
         {"\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4", "\xEB\x9D\xBC\xEB\xA7\x88\xEB\xB0\x94"}},
        {"hangul inside a word when it must",
         "\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4 \xEB\x9D\xBC\xEB\xA7\x88\xEB\xB0\x94",
         25,
         {"\xEA\xB0\x80\xEB\x82\x98", "\xEB\x8B\xA4", "\xEB\x9D\xBC\xEB\xA7\x88", "\xEB\xB0\x94"}},
        {"ideographs anywhere",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99",
         25,
         {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE8\xAA\x9E\xE3\x81\xA7", "\xE3\x81\x99"}},
        {"nothing", "", 100, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextLayout::Wrap(c.text, 10, c.width), c.lines) << c.name;
        for (const auto& line : TextLayout::Wrap(c.text, 10, c.width)) {
            EXPECT_LE(FontMetrics::Current().MeasureWidth(line, 10), c.width) << c.name;
        }
    }
}

TEST(TextLayoutTest, HeightTruncatesAndBestFitFindsTheLargestSizeThatFits) {
    struct Case {
        float height;
        bool truncate;
        size_t lines;
        bool fits;
    };
    for (Case c : {Case{30, true, 2, false}, Case{30, false, 3, false}, Case{36, true, 3, true}}) {
        TextLayoutResult r = TextLayout::Layout("a\nb\nc", {10, 100, c.height, true, c.truncate});
        EXPECT_EQ(r.lines.size(), c.lines) << c.height;
        EXPECT_EQ(r.fits, c.fits) << c.height;
    }
    // One line 12 high fits size 10 (line height 12); a box twice as high takes two lines of 12.
    EXPECT_EQ(TextLayout::BestFitSize("hello world", 5, 40, 1, {0, 60, 12, true, true}), 10);
    EXPECT_EQ(TextLayout::BestFitSize("hello world", 5, 40, 1, {0, 60, 30, true, true}), 12);
    EXPECT_EQ(TextLayout::BestFitSize("hello world", 20, 40, 1, {0, 60, 12, true, true}), 20) << "none fits";
    // The metrics in use decide: a font twice as wide wraps sooner.
    struct WideMetrics : FontMetrics {
        float MeasureWidth(std::string_view utf8, float px) const override {
            return static_cast<float>(Utf8::Decode(utf8).size()) * px;
        }
        float LineHeight(float px) const override { return px; }
    } wide;
    EXPECT_EQ(TextLayout::Wrap("hello world", 10, 60, wide).size(), 2u);
    EXPECT_EQ(TextLayout::Wrap("hello world", 10, 60).size(), 1u);
}

}  // namespace
