// Text for display: UTF-8 decoding, right-to-left reordering, wrapping within a width.
#include <gtest/gtest.h>

#include <string>

#include "engine/Bidi.h"
#include "engine/Utf8.h"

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

}  // namespace
