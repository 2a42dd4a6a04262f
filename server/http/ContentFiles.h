#pragma once
// The content server's paths, answered from content/. Only these folders are served, and a
// path whose segments are empty, ".", "..", hidden or hold a separator is refused, so nothing
// outside them (settings with the cipher texts included) ever leaves:
//
//   /Plumvane_A/episode_data/AssetBundleFiles/Real/android/<ver>/<name>
//   content/AssetBundleFiles/android/<name> /Plumvane_A/episode_data/EpisodeSelectImages/Real/<ver>/<file>
//   content/EpisodeSelectImages/[<ver>/]<file> /Plumvane_A/episode_data/Language/Real/<ver>/<code>.csv
//   content/Language/[<ver>/]<code>.csv /Plumvane_A/seasonpass_data/Image/Real/<id>/<file>
//   content/SeasonPassImages/[<id>/]<file>
#include <filesystem>
#include <optional>
#include <string>

namespace nestwell::server {

class ContentFiles {
public:
    static constexpr const char* kRoot = "/Plumvane_A/";

    explicit ContentFiles(std::filesystem::path contentDir);

    // The file that answers a request path (already URL-decoded), or none.
    std::optional<std::filesystem::path> Resolve(const std::string& requestPath) const;

    static std::string ContentType(const std::filesystem::path& file);

private:
    std::optional<std::filesystem::path> Existing(const std::filesystem::path& folder,
                                                  const std::filesystem::path& inside) const;

    std::filesystem::path _root;
};

}  // namespace nestwell::server
