#pragma once
// Player ids: decimal numbers of ten digits, 1000000000 to 2147483647, so that every record can
// carry one as a 32-bit integer and the text form is the same number written in decimal. The
// league's bots take ids below that range, which no player ever gets.
#include <cstdint>
#include <string>

namespace nestwell::server {

constexpr int64_t kFirstPlayerId = 1'000'000'000;
constexpr int64_t kLastPlayerId = 2'147'483'647;

// A random id of the players' range (from the system's random source; throws when there is none).
std::string NewPlayerId();

// True when `text` is an id of the players' range written in decimal, without sign or leading zero.
bool IsPlayerId(const std::string& text);

// The id as the records carry it: the number of a player id, 0 for any other text.
int32_t PlayerIdNumber(const std::string& text);

}  // namespace nestwell::server
