/*
 * Reads codes purely by character position and keeps no state, so each function can be called on
 * its own and in any order. GetSpecCode reduces a code to the key of its block record and is the
 * one that also consults the default-code table. The readers below it take the full code, not the
 * reduced one, because the data they want sits behind the prefix that the reduction cuts off. A
 * reader that finds no usable data returns an empty optional, and the caller decides whether that
 * is an error.
 */
#include "board/model/BlockCode.h"

#include <array>

#include "board/content/BlockCodeTable.h"
#include "data/defines/GameDefine.h"

namespace {

// Plain range comparison: it ignores the locale and accepts negative char values, which
// std::isdigit does not.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// A table row wins over the prefix rules below, so a row for a whole code can redirect it
// anywhere. The result is a copy and does not depend on the lifetime of the argument or the table.
std::optional<std::string> BlockCode::GetSpecCode(std::string_view code, const BlockCodeTable& defaultCodes) {
    const std::string& mapped = defaultCodes.GetDefaultCode(code);
    if (!mapped.empty())
        return mapped;
    if (code.empty())
        return std::nullopt;

    // One character decides here, so R0_b3 gives "R" whatever follows. The comparison is
    // case-sensitive: b3 is not taken for a "B" code and goes on.
    const std::string_view first = code.substr(0, 1);
    if (first == GameDefine::ROCKET)
        return GameDefine::ROCKET;
    if (first == GameDefine::BOOMERANG)
        return GameDefine::BOOMERANG;
    if (first == GameDefine::TNT)
        return GameDefine::TNT;

    // The toaster test comes before the wood test, so oto2 is a toaster and not a wood.
    if (code.size() > 2 && code.substr(0, 3) == GameDefine::BLOCK_TOASTER_DEFAULT_CODE)
        return GameDefine::BLOCK_TOASTER_DEFAULT_CODE;
    if (code.size() < 2)
        return std::nullopt;
    if (code.substr(0, 2) == GameDefine::BLOCK_WOOD_DEFAULT_CODE)
        return GameDefine::BLOCK_WOOD_DEFAULT_CODE;
    // A two-character code such as b3 cannot hold a three-letter prefix, so it is already its own
    // spec code.
    if (code.size() < 3)
        return std::string(code);

    static const std::array<const std::string*, 6> kPrefixes = {
        &GameDefine::BLOCK_BRICK_RED_DEFAULT_CODE,
        &GameDefine::BLOCK_BRICK_GRAY_DEFAULT_CODE,
        &GameDefine::BLOCK_ROPE_DEFAULT_CODE,
        &GameDefine::BLOCK_ACRYLIC_DEFAULT_CODE,
        &GameDefine::BLOCK_CUSHION,
        &GameDefine::BLOCK_POPCORN,
    };
    const std::string_view prefix = code.substr(0, 3);
    for (const std::string* candidate : kPrefixes)
        if (prefix == *candidate)
            return *candidate;
    // An unknown prefix is not an error here; the block record lookup that follows decides whether
    // the code exists.
    return std::string(code);
}

// For example th2 gives "th", while th12 has four characters and comes back unchanged.
std::string BlockCode::GetTileSpecCode(std::string_view code) {
    if (code.size() >= 4) {
        const std::string_view head = code.substr(0, 4);
        if (head == GameDefine::TILE_HIDE_SOFA_CODE1)
            return GameDefine::TILE_HIDE_SOFA_CODE1;
        if (head == GameDefine::TILE_HIDE_SOFA_CODE2)
            return GameDefine::TILE_HIDE_SOFA_CODE2;
    }
    if (code.size() == 3 && code.substr(0, 2) == GameDefine::TILE_COVER_ICE)
        return GameDefine::TILE_COVER_ICE;
    return std::string(code);
}

// obr2 gives 2. Only the last character counts, so the result lies between 0 and 9. The bare codes
// need their own test first, since they end in a letter and would otherwise give none.
std::optional<int32_t> BlockCode::ReadHitPoints(std::string_view code) {
    if (code == GameDefine::BLOCK_WOOD_DEFAULT_CODE || code == GameDefine::BLOCK_CUSHION)
        return 1;
    if (code.empty() || !IsDigit(code.back()))
        return std::nullopt;
    return code.back() - '0';
}

std::optional<int32_t> BlockCode::ReadIceHitPoints(std::string_view code) {
    if (code.size() != 3 || code.substr(0, 2) != GameDefine::TILE_COVER_ICE || !IsDigit(code[2]))
        return std::nullopt;
    return code[2] - '0';
}

// R0_b3 gives b3. The result is a view into the caller's characters and must not outlive them.
std::string_view BlockCode::ReadMatchingCode(std::string_view code) {
    return code.size() < 2 ? code : code.substr(code.size() - 2);
}

// Looks at the second character only; the caller must already know that the code belongs to a
// rocket.
std::optional<char> BlockCode::ReadRocketDirection(std::string_view code) {
    if (code.size() < 2)
        return std::nullopt;
    const char c = code[1];
    if (c == '0' || c == '1' || c == 'r')
        return c;
    return std::nullopt;
}

bool BlockCode::IsGeneralBlockCode(std::string_view code) {
    return code.size() == 2 && code[0] == 'b' && code[1] >= '1' && code[1] <= '7';
}

bool BlockCode::IsRandomSpecialCode(std::string_view code) {
    return code == GameDefine::BLOCK_ROCKET_0_RANDOM || code == GameDefine::BLOCK_ROCKET_1_RANDOM ||
           code == GameDefine::BLOCK_ROCKET_ALL_RANDOM || code == GameDefine::BLOCK_TNT_RANDOM ||
           code == GameDefine::BLOCK_BOOMERANG_RANDOM;
}

// In tsf1x22 index 3 gives type '1' (kept as a character), and indices 5 and 6 give width 2 and
// height 2. Index 4 is not checked, and characters after index 6 are ignored.
std::optional<BlockCode::SofaShape> BlockCode::ReadSofaShape(std::string_view code) {
    if (code.size() < 7)
        return std::nullopt;
    if (code.substr(0, 4) != GameDefine::TILE_HIDE_SOFA_CODE1 &&
        code.substr(0, 4) != GameDefine::TILE_HIDE_SOFA_CODE2)
        return std::nullopt;
    if (!IsDigit(code[5]) || !IsDigit(code[6]))
        return std::nullopt;
    SofaShape shape;
    shape.type = code[3];
    shape.width = code[5] - '0';
    shape.height = code[6] - '0';
    return shape;
}

std::string BlockCode::SofaGoalCode(std::string_view code) {
    return std::string(code.substr(0, 4)) + "g";
}
