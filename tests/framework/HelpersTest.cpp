// Time and number texts, seconds since 1970, geometry, sequence queries and list operations.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "framework/services/AndroidNativeUtils.h"
#include "framework/util/CollectionUtil.h"
#include "framework/util/GlobalFunctions.h"
#include "framework/util/LinqEx.h"
#include "framework/util/MathUtil.h"
#include "framework/util/StringUtil.h"

using namespace VexaFramework;
using namespace std::chrono;
using YorlUtil::StringUtil;

namespace {

// Small tables of inputs and expected texts or values pin down the edges of the helper functions:
// limits where a format changes, negative and empty input, halves in rounding, bounds that count
// as inside. The tests share no state and need no world. Shuffling is the one random case, so it
// is judged by counts over many runs.
TEST(HelpersTest, GetTimeStringPicksItsFormatBySize) {
    // Under a day the text is a clock, and from 86400 seconds on it is whole days alone: 172799 /
    // 86400 is 1. Division truncates toward zero and the remainder keeps the sign, so -65 gives -1
    // minutes and -5 seconds, and -5 gives 0 minutes and -5 seconds.
    struct Case {
        int32_t seconds;
        const char* text;
    } cases[] = {{59, "00:59"},    {3599, "59:59"},   {3600, "01:00:00"}, {86399, "23:59:59"},
                 {86400, "1 Day"}, {172799, "1 Day"}, {172800, "2 Day"},  {-65, "-01:-05"},
                 {0, "00:00"},     {-5, "00:-05"}};
    for (const Case& c : cases) EXPECT_EQ(GlobalFunctions::GetTimeString(c.seconds), c.text) << c.seconds;
}

TEST(HelpersTest, NumbersAreGroupedByThree) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. Its
    // text also shows that the digits are formed without negating the value in 32 bits, which
    // would overflow.
    struct Case {
        int32_t value;
        const char* text;
    } cases[] = {{1234567, "1,234,567"},
                 {0, "0"},
                 {999, "999"},
                 {1000, "1,000"},
                 {-1234, "-1,234"},
                 {123456, "123,456"},
                 {-2147483647 - 1, "-2,147,483,648"}};
    for (const Case& c : cases) EXPECT_EQ(StringUtil::FormatNumber(c.value), c.text) << c.value;
    EXPECT_EQ(StringUtil::ToMoneyString(999), "999");
}

TEST(HelpersTest, SpansAsClockAndDayTexts) {
    EXPECT_EQ(StringUtil::To_DayTimeString(seconds(0)), "00:00:00");
    // Negative spans are held at zero, unlike in GetTimeString, which shows the minus signs.
    EXPECT_EQ(StringUtil::To_DayTimeString(seconds(-30)), "00:00:00");
    EXPECT_EQ(StringUtil::To_DayTimeString(hours(23) + minutes(59) + seconds(59)), "23:59:59");
    EXPECT_EQ(StringUtil::To_DayTimeString(hours(24)), "1D 00:00:00");
    EXPECT_EQ(StringUtil::To_DayTimeString(hours(26) + minutes(3) + seconds(4)), "1D 02:03:04");
    // Parts of a second are cut off, not rounded.
    EXPECT_EQ(StringUtil::ToTimeString(milliseconds(500)), "00:00:00");
    EXPECT_EQ(StringUtil::ToTimeString(hours(25) + seconds(1)), "01:00:01");  // days are not shown
}

TEST(HelpersTest, UnixTimeRoundsHalvesToEven) {
    EXPECT_EQ(GlobalFunctions::ToUnixTime(GlobalFunctions::minTime), 0);
    EXPECT_EQ(GlobalFunctions::ToUnixTime(DateTime(milliseconds(1500))), 2);
    // Exactly 2.5 goes down to the even 2, while 1.5 above goes up to 2; one millisecond more is
    // no longer a tie and gives 3.
    EXPECT_EQ(GlobalFunctions::ToUnixTime(DateTime(milliseconds(2500))), 2);
    EXPECT_EQ(GlobalFunctions::ToUnixTime(DateTime(milliseconds(2501))), 3);
    EXPECT_EQ(GlobalFunctions::ToUnixTime(DateTime(milliseconds(-1500))), -2);
    EXPECT_EQ(GlobalFunctions::ToUnixTime(DateTime(seconds(1700000000))), 1700000000);
}

TEST(HelpersTest, DegreesRunClockwiseFromStraightUp) {
    engine::Vector2 origin{2, 3};
    EXPECT_FLOAT_EQ(MathUtil::GetDegreeBetweenTwoPoint({2, 5}, origin), 0.f);
    // The offset from the origin is (2, 0), straight right, a quarter turn clockwise from up.
    // Straight left gives 270 and not -90, so these results stay positive.
    EXPECT_FLOAT_EQ(MathUtil::GetDegreeBetweenTwoPoint({4, 3}, origin), 90.f);
    EXPECT_FLOAT_EQ(MathUtil::GetDegreeBetweenTwoPoint({2, 1}, origin), 180.f);
    EXPECT_FLOAT_EQ(MathUtil::GetDegreeBetweenTwoPoint({0, 3}, origin), 270.f);
    EXPECT_FLOAT_EQ(MathUtil::GetDistance({0, 0}, {3, 4}), 5.f);
    // The value is the last argument, and the upper bound belongs to the range.
    EXPECT_TRUE(MathUtil::IsRange(1, 2, 2));
    EXPECT_FALSE(MathUtil::IsRange(1, 2, 2.0001f));
    DateTime d1(hours(10));
    // Exactly 1.5 hours, 90 minutes, already counts as past.
    EXPECT_TRUE(MathUtil::IsPastHoursAsWantHours(d1, d1 + minutes(90), 1.5));
    EXPECT_FALSE(MathUtil::IsPastHoursAsWantHours(d1, d1 + minutes(89), 1.5));
}

TEST(HelpersTest, SequenceQueriesGiveTheEmptyValueAndRejectMissingSources) {
    std::vector<std::string> none;
    std::vector<int> numbers{3, 8, 5, 10, 7};
    EXPECT_EQ(LinqEx::FirstOrDefault(none), "");
    EXPECT_EQ(LinqEx::FirstOrDefault(numbers), 3);
    EXPECT_EQ(LinqEx::LastOrDefault(numbers), 7);
    EXPECT_EQ(LinqEx::LastOrDefault(numbers, [](int v) { return v % 2 == 0; }), 10);
    // No match gives the type's empty value, which for numbers can't be told from a real 0 in the
    // list.
    EXPECT_EQ(LinqEx::LastOrDefault(numbers, [](int v) { return v > 100; }), 0);
    EXPECT_TRUE(LinqEx::Any(numbers, [](int v) { return v == 5; }));
    // The predicate accepts everything, so the false comes from the list being empty.
    EXPECT_FALSE(LinqEx::Any(none, [](const std::string&) { return true; }));
    const std::vector<int>* missing = nullptr;
    EXPECT_THROW(LinqEx::FirstOrDefault(missing), std::invalid_argument);
    EXPECT_THROW(LinqEx::LastOrDefault(missing), std::invalid_argument);
    // The source is valid here; an empty function is turned away as an argument instead of failing
    // later with std::bad_function_call.
    std::function<bool(int)> noPredicate;
    EXPECT_THROW(LinqEx::LastOrDefault(&numbers, noPredicate), std::invalid_argument);
}

struct CodeAndCount {
    std::string code;
    int count = 0;
    // Both fields are compared, so b1 with 3 is a new item next to b1 with 2.
    bool operator==(const CodeAndCount&) const = default;
};

TEST(HelpersTest, AddUniqueSkipsEqualItemsAndNull) {
    int a = 1, b = 2;
    std::vector<int*> cells{&a};
    CollectionUtil::AddUnique(cells, &a);
    CollectionUtil::AddUnique(cells, static_cast<int*>(nullptr));
    CollectionUtil::AddUnique(cells, &b);
    EXPECT_EQ(cells, (std::vector<int*>{&a, &b}));
    std::vector<CodeAndCount> counts{{"b1", 2}};
    CollectionUtil::AddUnique(counts, CodeAndCount{"b1", 2});
    CollectionUtil::AddUnique(counts, CodeAndCount{"b1", 3});
    EXPECT_EQ(counts.size(), 2u);
}

TEST(HelpersTest, MediaVolumeOffAndroidIsZero) {
    EXPECT_EQ(AndroidNativeUtils::GetMediaVolume(), 0);
}

TEST(HelpersTest, ShuffleKeepsTheItemsAndGivesBothOrdersOfTwo) {
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 200; ++i) {
        std::vector<int> two{1, 2};
        CollectionUtil::Shuffle(two);
        ++seen[two];
    }
    // Both orders must have turned up before their counts are read, since operator[] would add a
    // missing one with 0.
    ASSERT_EQ(seen.size(), 2u);
    // A fair shuffle gives about 100 of each in 200 runs with a spread near 7, so 50 leaves ample
    // room for chance. The extra parentheses keep the macro from splitting at the comma in the
    // braces.
    EXPECT_GT((seen[{1, 2}]), 50);
    EXPECT_GT((seen[{2, 1}]), 50);
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8, 9};
    CollectionUtil::Shuffle(many);
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    std::vector<int> one{4};
    CollectionUtil::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{4});
}

}  // namespace
