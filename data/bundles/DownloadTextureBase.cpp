/*
 * Shows a picture on an image element, from disk when possible and from the web otherwise. Awake
 * finds the element and prepares the version folder, so it has to run before SetImage. SetImage
 * cancels a running request, tries the files on disk and otherwise calls StartDownload, whose
 * callback checks, saves and shows the bytes. ienumDownloadTexture holds the id of the one request
 * a component keeps running.
 */
#include "data/bundles/DownloadTextureBase.h"

#include <system_error>

#include "data/defines/VersionFolders.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "engine/io/HttpClient.h"
#include "engine/ui/Image.h"

namespace fs = std::filesystem;

namespace {

// Answers -1 for a character that is no hex digit, which lets CacheFileName leave a stray percent
// sign as it is.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

void DownloadTextureBase::Awake() {
    ut = gameObject()->GetComponent<engine::Image>();
    if (ut == nullptr)
        ut = gameObject()->AddComponent<engine::Image>();
    // Uses the virtual RootFolder and CurrentVersion, which a base class constructor could not
    // dispatch to the derived kind.
    PrepareFolder();
}

void DownloadTextureBase::OnDestroy() {
    StopDownload();
}

void DownloadTextureBase::PrepareFolder() {
    const fs::path root = engine::Assets::PersistentDataPath() / RootFolder();
    TextureLocalPath = (root / std::to_string(CurrentVersion())).string();
    VersionFolders::RemoveOlderThan(root, CurrentVersion());
}

std::optional<std::string> DownloadTextureBase::CacheFileName(std::string_view uri) {
    // Query and fragment are cut before the last slash is searched, as they may hold slashes
    // themselves. Without either, end is npos and substr keeps the whole address.
    const size_t end = uri.find_first_of("?#");
    std::string_view path = uri.substr(0, end);
    const size_t slash = path.rfind('/');
    const std::string_view segment = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string name;
    for (size_t i = 0; i < segment.size(); ++i) {
        char c = segment[i];
        // Both digits must exist within the segment: "a%20b.png" becomes "a b.png", while a
        // trailing "%4" is kept literally.
        if (c == '%' && i + 2 < segment.size() && HexValue(segment[i + 1]) >= 0 &&
            HexValue(segment[i + 2]) >= 0) {
            c = static_cast<char>(HexValue(segment[i + 1]) * 16 + HexValue(segment[i + 2]));
            i += 2;
        }
        name.push_back(c);
    }
    // The tests run on the decoded name, because "%2E%2E" becomes ".." and "%2F" a slash only in
    // the loop above.
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return std::nullopt;
    return name;
}

bool DownloadTextureBase::LooksLikePicture(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The size test keeps std::equal from reading past the end of a shorter buffer.
    if (bytes.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), bytes.begin()))
        return true;
    // A JPEG starts with the bytes FF D8 FF.
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

void DownloadTextureBase::Show(const std::string& source, const std::string& fileName) {
    _shown = source;
    if (ut != nullptr)
        ut->sprite = "downloaded/" + fileName;
}

void DownloadTextureBase::StopDownload() {
    if (!ienumDownloadTexture)
        return;
    // Also reached from OnDestroy, so a missing world or client is tolerated; the id is dropped in
    // either case.
    if (engine::World* world = engine::World::CurrentOrNull())
        if (auto http = world->FindService<engine::HttpClient>())
            http->Cancel(*ienumDownloadTexture, false);
    ienumDownloadTexture.reset();
}

void DownloadTextureBase::SetImage(const std::string& uri) {
    // The earlier request is cancelled before the new address is looked at. An empty address
    // therefore stops a download too, and leaves the shown picture in place.
    StopDownload();
    if (uri.empty())
        return;
    const std::optional<std::string> fileName = LocalFileName(uri);
    if (fileName) {
        std::error_code ec;
        const fs::path local = fs::path(TextureLocalPath) / *fileName;
        for (const fs::path& candidate : {local, engine::Assets::ContentPath() / *fileName}) {
            if (!fs::is_regular_file(candidate, ec))
                continue;
            auto bytes = engine::Assets::ReadBytes(candidate);
            if (bytes && LooksLikePicture(bytes.value())) {
                Show(candidate.string(), *fileName);
                return;
            }
            // Reached by an unreadable file as well as by wrong bytes. The loop goes on to the
            // next candidate and then to the web, where a good download overwrites a bad cache
            // file.
            myLog.LogError("not a picture: " + candidate.string());
        }
    }
    StartDownload(uri, fileName);
}

void DownloadTextureBase::StartDownload(const std::string& uri, std::optional<std::string> fileName) {
    auto http = engine::World::Current().GetService<engine::HttpClient>();
    engine::WeakRef<DownloadTextureBase> self(this);
    ienumDownloadTexture =
        http->Get(uri, {.connectTimeout = 8, .timeout = 30},
                  [self, uri, fileName](const engine::HttpResponse& response) {
                      DownloadTextureBase* me = self.Get();
                      if (me == nullptr)
                          return;
                      // Cleared before the outcome is examined, so downloading() turns false after
                      // a failure as well.
                      me->ienumDownloadTexture.reset();
                      if (!response.ok()) {
                          me->myLog.LogError("download failed: " + response.error);
                          return;
                      }
                      const std::vector<uint8_t> bytes(response.body.begin(), response.body.end());
                      if (!LooksLikePicture(bytes)) {
                          me->myLog.LogError("downloaded file is not a picture");
                          return;
                      }
                      // With no usable file name nothing is saved; the sprite gets a fixed name
                      // and the address itself becomes the source.
                      if (!fileName) {
                          me->Show(uri, "picture");
                          return;
                      }
                      // The folder is read when the answer arrives, so a PrepareFolder call made
                      // meanwhile decides where the file goes.
                      const fs::path file = fs::path(me->TextureLocalPath) / *fileName;
                      if (auto written = engine::Assets::WriteFileAtomic(file, bytes); !written)
                          me->myLog.LogError("cannot write " + file.string() + ": " + written.error());
                      me->Show(file.string(), *fileName);
                  });
}
