// CSV text tables and the localisation table built on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Csv.h"
#include "engine/io/LocalizationTable.h"

using namespace engine;

using Table = Csv::Table;

TEST(CsvTest, ReadsTheRfc4180Cases) {
    struct Case {
        std::string name, text;
        Table expected;
    };
    // The row rules are easy to break: a final line break ends the last row without opening
    // another, an empty line in the middle is a row with one empty field, and an empty text has no
    // rows at all. A quote opens a quoted field only at the field's start, so the one in a"b is
    // plain text.
    const std::vector<Case> cases = {
        {"plain", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"final line break", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"crlf", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"quoted separator", "\"a,b\",c", {{"a,b", "c"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x", {{"say \"hi\"", "x"}}},
        {"line break in quotes", "k,\"line1\r\nline2\"\nk2,v", {{"k", "line1\r\nline2"}, {"k2", "v"}}},
        {"empty fields", ",,\n\"\",x", {{"", "", ""}, {"", "x"}}},
        {"empty line in the middle", "a\n\nb", {{"a"}, {""}, {"b"}}},
        {"byte-order mark", "\xEF\xBB\xBFKey,English\nk,v", {{"Key", "English"}, {"k", "v"}}},
        {"utf-8", "EP10011_Title,첫 번째 방", {{"EP10011_Title", "첫 번째 방"}}},
        {"stray quote kept", "a\"b,c", {{"a\"b", "c"}}},
        {"empty text", "", {}},
    };
    // The name is printed with each failure, since the texts themselves contain line breaks and
    // quotes.
    for (const auto& c : cases) {
        auto table = Csv::Parse(c.text);
        ASSERT_TRUE(table) << c.name << ": " << table.error();
        EXPECT_EQ(table.value(), c.expected) << c.name;
    }
}

TEST(CsvTest, AnUnclosedQuoteIsAnErrorNamingItsLine) {
    auto table = Csv::Parse("a,b\nc,\"never closed\nd,e\n");
    ASSERT_FALSE(table);
    EXPECT_NE(table.error().find("line 2"), std::string::npos) << table.error();
}

TEST(LocalizationTableTest, LooksUpTheCurrentLanguageAndMergesTables) {
    LocalizationTable texts;
    auto first =
        texts.ImportCsv("Key,English,Korean\r\nEXTRA LEVEL,Extra level,추가 레벨\r\nLevel,Level {0},\r\n");
    ASSERT_TRUE(first) << first.error();
    // The header is not counted. "Level" is, although its Korean field is empty.
    EXPECT_EQ(first.value(), 2u);
    // No language has been set yet at this point.
    EXPECT_EQ(texts.language(), "English");
    EXPECT_EQ(texts.GetText("EXTRA LEVEL"), "Extra level");
    texts.SetLanguage("Korean");
    EXPECT_EQ(texts.GetText("EXTRA LEVEL"), "추가 레벨");
    EXPECT_EQ(texts.GetText("Level"), "");  // no Korean text: no text
    EXPECT_FALSE(texts.FindText("Level"));
    // An unknown key gives the same empty text as a missing translation.
    EXPECT_EQ(texts.GetText("missing"), "");

    // A later table (an episode's texts) replaces known keys and adds new ones; line ends inside
    // texts become LF.
    auto second = texts.ImportCsv("Key,Korean\nEXTRA LEVEL,보너스 레벨\nEP10011_Title,\"첫 번째\r\n방\"\n");
    ASSERT_TRUE(second);
    EXPECT_EQ(texts.GetText("EXTRA LEVEL"), "보너스 레벨");
    EXPECT_EQ(texts.GetText("EP10011_Title"), "첫 번째\n방");
    texts.SetLanguage("English");
    // Merging works per language: the second table had only a Korean column, so the English text
    // from the first one must survive.
    EXPECT_EQ(texts.GetText("EXTRA LEVEL"), "Extra level");  // untouched by a table without English
}

TEST(LocalizationTableTest, RightToLeftTextsAreReorderedOnlyForDisplay) {
    LocalizationTable texts;
    ASSERT_TRUE(texts.ImportCsv("Key,Hebrew\ngreet,\"שלום\nעולם\"\nmixed,\"abc\"\n"));
    // Text lays out the logical text and reorders each wrapped line itself.
    EXPECT_EQ(texts.GetText("greet"), "שלום\nעולם");
    // The letters are reversed within each line, while the lines keep their order. Reversing the
    // whole text would also swap the two words.
    EXPECT_EQ(texts.GetDisplayText("greet"), "םולש\nםלוע");
    // Latin text keeps its order even in a Hebrew column.
    EXPECT_EQ(texts.GetDisplayText("mixed"), "abc");
}

TEST(LocalizationTableTest, RefusesATableWithoutLanguages) {
    LocalizationTable texts;
    EXPECT_FALSE(texts.ImportCsv(""));
    EXPECT_FALSE(texts.ImportCsv("Key\nk\n"));
    // The header is valid here and the failure comes only in the row, yet the size below is still
    // 0: a refused import leaves no keys behind.
    EXPECT_FALSE(texts.ImportCsv("Key,English\nk,\"open"));
    EXPECT_EQ(texts.size(), 0u);
}
