#pragma once
// The rules that read piece and tile codes. Most codes are spec codes as they stand; extended
// codes carry data behind a kind prefix: a rocket's direction (R0_b3, R1_b5, Rr_b2), a special
// block's colour (T_b2, B_b4) and an obstacle's hit points (ot3, obr2, ocu2). The block factory
// reduces a code to its spec code and then applies the data; the level reader uses the same
// rules to reject codes no piece can be made from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class BlockCodeTable;

class BlockCode {
public:
    // The base code a piece code is made from: the default-code table's row first, then the
    // kind prefixes ("R", "B", "T" by the first character; "oto" before "ot"; the three-letter
    // obstacle prefixes "obr", "obg", "oro", "oac", "ocu", "opo"); otherwise the code itself.
    // None for a code that cannot be split (the empty code, or one character other than "R",
    // "B" and "T" with no row in the table).
    static std::optional<std::string> GetSpecCode(std::string_view code, const BlockCodeTable& defaultCodes);

    // The tile factory's base code: a code of 4 characters or more beginning "tsf1" or "tsf2"
    // gives that prefix, a code of exactly 3 characters beginning "th" gives "th", any other
    // code stays as it is.
    static std::string GetTileSpecCode(std::string_view code);

    // Hit points of a piece with hit points: 1 for exactly "ot" or exactly "ocu", otherwise the
    // last character read as a decimal digit; none when it is not a digit.
    static std::optional<int32_t> ReadHitPoints(std::string_view code);
    // Hit points of an ice cover, the third character of "th" + digit; none otherwise.
    static std::optional<int32_t> ReadIceHitPoints(std::string_view code);

    // The colour an extended special code carries: its last two characters.
    static std::string_view ReadMatchingCode(std::string_view code);
    // The direction character of a rocket code ('0' column, '1' row, 'r' random), or none.
    static std::optional<char> ReadRocketDirection(std::string_view code);

    // "b1" to "b7".
    static bool IsGeneralBlockCode(std::string_view code);
    // "R0_r", "R1_r", "Rr_r", "T_r", "B_r".
    static bool IsRandomSpecialCode(std::string_view code);

    // A sofa tile code: "tsf1" or "tsf2", a separator, then width and height as single digits.
    struct SofaShape {
        char type = '1';
        int32_t width = 1;
        int32_t height = 1;
    };
    // None when the code is too short or width or height is not a digit.
    static std::optional<SofaShape> ReadSofaShape(std::string_view code);
    // The goal key under which sofas of a code's type are counted: its first four characters
    // followed by "g" ("tsf1x22" counts under "tsf1g").
    static std::string SofaGoalCode(std::string_view code);
};
