#pragma once
// The outside services' secrets as files outside the source, one per service, in one folder (the
// game's data folder, or beside the server's database), each made with a fresh random secret
// when it is missing. The game and the server it talks to must read the same folder:
// NESTWELL_SERVICE_KEY_DIR names it for both. No secret is ever part of a log or an error text.
//
//   "offerwall.key"       the offer wall's provider signs its payout callbacks with it
//   "ad_view.key"         the ad network signs completed rewarded videos with it
//   "social_login.key"    the social network signs its login tokens with it
//   "request_cipher.key"  the offer wall's request cipher: its first 16 characters are the key,
//                         the next 16 the IV
#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "server/rules/ServiceTrust.h"

namespace nestwell::server {

struct ServiceSecrets {
    ServiceKeys keys;
    std::string cipherKey;
    std::string cipherIv;
};

class ServiceKeyFiles {
public:
    static constexpr const char* FolderVariable = "NESTWELL_SERVICE_KEY_DIR";

    // NESTWELL_SERVICE_KEY_DIR when set, else `fallback`.
    static std::filesystem::path Folder(const std::filesystem::path& fallback);
    static engine::Result<ServiceSecrets> LoadOrCreate(const std::filesystem::path& folder);
};

}  // namespace nestwell::server
