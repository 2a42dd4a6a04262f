/*
 * Takes the secrets' folder from the environment or the caller's fallback, then reads the four
 * secret files in turn, so a caller gets the complete set or the first error.
 */
#include "server/rules/ServiceKeyFiles.h"

#include <cstdlib>

#include "engine/io/Hmac.h"

namespace nestwell::server {

std::filesystem::path ServiceKeyFiles::Folder(const std::filesystem::path& fallback) {
    // A variable set to an empty text counts as not set.
    if (const char* folder = std::getenv(FolderVariable); folder && *folder)
        return folder;
    return fallback;
}

engine::Result<ServiceSecrets> ServiceKeyFiles::LoadOrCreate(const std::filesystem::path& folder) {
    ServiceSecrets secrets;
    struct File {
        const char* name;
        std::string* into;
    };
    std::string cipher;
    for (File file :
         {File{"offerwall.key", &secrets.keys.offerwall}, File{"ad_view.key", &secrets.keys.adView},
          File{"social_login.key", &secrets.keys.social}, File{"request_cipher.key", &cipher}}) {
        auto secret = engine::Hmac::LoadOrCreateSecret(folder / file.name);
        if (!secret)
            return engine::Failure(secret.error());
        *file.into = secret.value();
    }
    // Tested before the cuts: substr(16, 16) gives a short IV for 20 characters and throws for
    // fewer than 16.
    if (cipher.size() < 32)
        return engine::Failure((folder / "request_cipher.key").string() + " holds fewer than 32 characters");
    secrets.cipherKey = cipher.substr(0, 16);
    secrets.cipherIv = cipher.substr(16, 16);
    return secrets;
}

}  // namespace nestwell::server
