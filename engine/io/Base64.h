#pragma once
// Standard Base64 (alphabet with '+' and '/', '=' padding, no line breaks).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::string Encode(std::string_view text);
    // Rejects characters outside the alphabet, bad padding and a length that is not a multiple of
    // 4. Whitespace is not accepted either: the texts this game exchanges have none.
    static Result<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
