#include "framework/ui/WebText.h"

#include <filesystem>

#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "engine/io/HttpClient.h"

namespace VexaFramework {

namespace {

// A file address may only name a file of the shipped data or of the persistent folder: the
// addresses handed here can come from outside, and must not read arbitrary files.
bool FileUrlAllowed(const std::string& url) {
    namespace fs = std::filesystem;
    std::string path = url.substr(std::string("file://").size());
    std::error_code ec;
    fs::path target = fs::weakly_canonical(fs::path(path), ec);
    if (ec)
        return false;
    for (const fs::path& root : {engine::Assets::ContentPath(), engine::Assets::PersistentDataPath()}) {
        fs::path base = fs::weakly_canonical(root, ec);
        if (ec)
            continue;
        auto rel = target.lexically_relative(base);
        if (!rel.empty() && *rel.begin() != "..")
            return true;
    }
    return false;
}

}  // namespace

void WebText::Get(const std::string& url, std::function<void(bool, const std::string&)> callback) {
    auto http = engine::World::Current().GetService<engine::HttpClient>();
    engine::HttpOptions options;
    options.connectTimeout = 10;
    options.timeout = 30;
    if (url.rfind("file://", 0) == 0) {
        if (!FileUrlAllowed(url)) {
            http->Defer([callback, url] {
                callback(false, "refused to read a file outside the game's folders: " + url);
            });
            return;
        }
        options.allowFileUrls = true;
    }
    http->Get(url, options, [callback](const engine::HttpResponse& r) {
        if (r.ok())
            callback(true, r.body);
        else
            callback(false, r.error.empty() ? engine::HttpFailureName(r.failure) : r.error);
    });
}

}  // namespace VexaFramework
