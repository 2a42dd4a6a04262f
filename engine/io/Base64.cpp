/*
 * Turns bytes into Base64 text and back by packing three bytes into a 24-bit number and cutting it
 * into four 6-bit values. Encode handles the full groups first, then pads a tail of one or two
 * bytes. Decode goes the other way, with Value as the inverse of kAlphabet, and fails at the first
 * character that has no value.
 */
#include "engine/io/Base64.h"

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for '=' too, so padding anywhere but the places Decode sets aside is an error.
int Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: "M" alone is 0x4D0000, giving 19 and 16, so
        // "TQ==".
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2)
            v |= uint32_t(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Base64::Encode(std::string_view text) {
    return Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Result<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return Failure("Base64 text length is not a multiple of 4");
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool lastGroup = i + 4 == text.size();
        int pad = 0;
        if (lastGroup) {
            if (text[i + 3] == '=')
                ++pad;
            if (pad && text[i + 2] == '=')
                ++pad;
        }
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            // Padding shifts in zeros, so the real bytes stay at the same bit positions as in a
            // full group: "TQ==" gives 0x4D0000, and with pad at 2 only the top byte is kept.
            if (k >= 4 - pad) {
                v <<= 6;
                continue;
            }
            int d = Value(text[i + k]);
            if (d < 0)
                return Failure("Base64 text holds a character outside the alphabet");
            v = (v << 6) | uint32_t(d);
        }
        out.push_back(uint8_t(v >> 16));
        if (pad < 2)
            out.push_back(uint8_t(v >> 8));
        if (pad < 1)
            out.push_back(uint8_t(v));
    }
    return out;
}

}  // namespace engine
