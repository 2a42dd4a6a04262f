#pragma once
// Pictures from the content server (episode thumbnails, sale and season-pass artwork), shown on an
// image element and kept in a versioned folder of the persistent data folder. A screen calls
// SetImage with the picture's address; the picture comes from the cache folder, else from the
// shipped content folder (top level, never copied), else from the web (then saved).
//
// The cache file name is the address's last path segment after URL decoding; a name that is
// empty, "." or "..", or holds a separator or a control character, is never read from nor written
// to disk: such a picture is fetched and shown only. Bytes that are no PNG or JPEG picture are
// neither shown nor saved.
//
// The engine draws art by sprite name; a shown picture sets the element's sprite to
// "downloaded/<file name>" and `shownPicture` to where its bytes came from.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/io/HttpTypes.h"
#include "framework/services/TLog.h"

namespace engine {
class Image;
}

class DownloadTextureBase : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    void SetImage(const std::string& uri);

    // The cache file name of an address, or none when it is not a plain file name.
    static std::optional<std::string> CacheFileName(std::string_view uri);
    static bool LooksLikePicture(const std::vector<uint8_t>& bytes);

    std::string TextureLocalPath;
    // Where the shown picture came from: a file path, or the address for a picture not cached.
    const std::string& shownPicture() const { return _shown; }
    bool downloading() const { return ienumDownloadTexture.has_value(); }

protected:
    // The local file name of a picture's address; by default its last path segment.
    virtual std::optional<std::string> LocalFileName(std::string_view uri) const {
        return CacheFileName(uri);
    }
    // The kind's root folder under the persistent folder ("EpisodeTexture/") and its version.
    virtual std::string RootFolder() const = 0;
    virtual int32_t CurrentVersion() const = 0;
    // Sets TextureLocalPath and removes older version folders.
    void PrepareFolder();

private:
    void Show(const std::string& source, const std::string& fileName);
    void StopDownload();
    void StartDownload(const std::string& uri, std::optional<std::string> fileName);

    engine::Image* ut = nullptr;
    std::optional<engine::HttpRequestId> ienumDownloadTexture;
    std::string _shown;
    VexaFramework::TLog myLog{"DownloadTexture", true};
};
