// The translator of the game's format strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/TextFormat.h"

using namespace engine;

namespace {

// Shared by both tables below. In the failing one, expected repeats the format itself.
struct Case {
    std::string format;
    std::vector<FormatArg> args;
    std::string expected;
};

}  // namespace

TEST(TextFormatTest, FormatsTheGameTextsTable) {
    // Some results need care. D3 counts digits without the sign, so -5 gives "-005". X shows an
    // int as 32 bits, so -1 gives eight F. F0 of -0.4 rounds to zero and loses its sign. The '#'
    // in 0.0# is optional: 1.5 stays "1.5", while 1.256 rounds to "1.26". The last case is the
    // smallest int64_t, whose magnitude does not fit int64_t; it is written as a subtraction
    // because its digits alone are no valid signed literal.
    const std::vector<Case> cases = {
        {"Level {0}", {25}, "Level 25"},
        {"{1} then {0}, {1} again", {"a", "b"}, "b then a, b again"},
        {"episodedata{0:D3}-{1}", {1, 2}, "episodedata001-2"},
        {"episodedata{0}-{1}", {2001, 1}, "episodedata2001-1"},
        {"{0:D3}", {1234}, "1234"},
        {"{0:D3}", {-5}, "-005"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N0}", {-1234567}, "-1,234,567"},
        {"{0:N0}", {999}, "999"},
        {"{0:N0}", {0}, "0"},
        {"{0:N}", {1234.5}, "1,234.50"},
        {"{0:N0}", {1234.5}, "1,235"},
        {"{0:F1}", {2.25}, "2.3"},  // half away from zero
        {"{0:F1}", {-2.25}, "-2.3"},
        {"{0:F1}", {0.35f}, "0.4"},  // the float's own decimal form, not its binary expansion
        {"{0:F1}", {3}, "3.0"},
        {"{0:F2}", {0.995}, "1.00"},
        {"{0:F0}", {-0.4}, "0"},
        {"{0:F1}", {99.96}, "100.0"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0:X}", {-1}, "FFFFFFFF"},
        {"{0:00}", {5}, "05"},
        {"{0:00}", {-5}, "-05"},
        {"{0:00}:{1:00}", {1, 59}, "01:59"},
        {"{0:##,##0}", {1234567}, "1,234,567"},
        {"{0:##,##0}", {0}, "0"},
        {"{0:0.0#}", {1.5}, "1.5"},
        {"{0:0.0#}", {1.256}, "1.26"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {true}, "True"},
        {"{0} {1}", {"Fatal error:", 444}, "Fatal error: 444"},
        {"{0:D3}", {"text"}, "text"},  // texts ignore the format
        {"{{0}} is {0}", {7}, "{0} is 7"},
        {"no placeholders", {}, "no placeholders"},
        {"{0}.max{1}", {"error.txt", 0}, "error.txt.max0"},
        {"{0}", {uint64_t(18446744073709551615ull)}, "18446744073709551615"},
        {"{0:N0}", {int64_t(-9223372036854775807ll - 1)}, "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) {
        // TryFormat is used because Format would hide an error by returning the raw text.
        auto out = TextFormat::TryFormat(c.format, c.args);
        ASSERT_TRUE(out) << c.format << ": " << out.error();
        EXPECT_EQ(out.value(), c.expected) << c.format;
    }
}

TEST(TextFormatTest, BadFormatsOrMissingArgumentsGiveTheRawText) {
    // One bad placeholder spoils the whole text: the result is the format unchanged, never a
    // partly filled one.
    const std::vector<Case> cases = {
        {"Level {1}", {25}, "Level {1}"},  // missing argument
        {"Level {0}", {}, "Level {0}"},
        {"open {0", {1}, "open {0"},    // unclosed
        {"close 0}", {1}, "close 0}"},  // stray brace
        {"{x}", {1}, "{x}"},            // not an index
        {"{-1}", {1}, "{-1}"},
        {"{0:D3}", {1.5}, "{0:D3}"},    // D needs an integer
        {"{0:Q}", {1}, "{0:Q}"},        // unknown format
        {"{0:N999}", {1}, "{0:N999}"},  // absurd precision
        {"{0:0,}", {1000}, "{0:0,}"},
        {"{}", {1}, "{}"},
    };
    for (const auto& c : cases) {
        // Both entry points are checked: TryFormat reports the error, and Format turns it into the
        // raw text, so a caller of Format gets something to show.
        EXPECT_FALSE(TextFormat::TryFormat(c.format, c.args)) << c.format;
        EXPECT_EQ(TextFormat::Format(c.format, c.args), c.expected) << c.format;
    }
}

TEST(TextFormatTest, VariadicFormTakesMixedArguments) {
    std::string name = "방";
    // 1.25 is exact in binary, so F1 meets a true half and rounds it away from zero to 1.3.
    EXPECT_EQ(TextFormat::Format("{0} {1:N0} {2:F1} {3}", name, 12000u, 1.25f, std::string_view("x")),
              "방 12,000 1.3 x");
    // An int16_t must count as an integer here, since D refuses other numbers.
    EXPECT_EQ(TextFormat::Format("{0:D2}", int16_t(7)), "07");
}
