#pragma once
// What the server keeps of a secret it only ever compares (session tokens, store receipts): its
// SHA-256 as 64 lower-case hex digits. The secret itself is never written down.
#include <string>
#include <string_view>

namespace nestwell::server {

std::string HashSecret(std::string_view secret);

}  // namespace nestwell::server
