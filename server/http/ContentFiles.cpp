/*
 * Turns a decoded request path into a file below the content root, and picks a MIME type from a
 * file's extension. Resolve strips the fixed prefix, has Segments cut and vet the rest, matches
 * the leading segments against a short list of folders and lets Existing confirm the file on disk.
 * Segments judges text alone, Existing the path after links are followed. A refused path and an
 * absent file give the same empty result.
 */
#include "server/http/ContentFiles.h"

#include <vector>

namespace nestwell::server {

namespace {

std::optional<std::vector<std::string>> Segments(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    // The "<=" gives an empty last segment its turn: "a/" has size 2, so the second round starts
    // at 2, finds nothing and refuses the path. An empty path is refused too, so a returned list
    // holds at least one segment.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string segment = path.substr(start, end - start);
        if (segment.empty() || segment[0] == '.' || segment.find('\\') != std::string::npos ||
            segment.find('\0') != std::string::npos || segment.find(':') != std::string::npos)
            return std::nullopt;
        out.push_back(segment);
        start = end + 1;
    }
    return out;
}

}  // namespace

ContentFiles::ContentFiles(std::filesystem::path contentDir) {
    std::error_code ec;
    _root = std::filesystem::weakly_canonical(contentDir, ec);
    if (ec)
        _root = contentDir;
}

std::optional<std::filesystem::path> ContentFiles::Existing(const std::filesystem::path& folder,
                                                            const std::filesystem::path& inside) const {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::weakly_canonical(_root / folder, ec);
    if (ec)
        return std::nullopt;
    std::filesystem::path file = std::filesystem::weakly_canonical(base / inside, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    // Links may not lead out of the served folder either.
    if (file.string().rfind(base.string() + "/", 0) != 0)
        return std::nullopt;
    return file;
}

std::optional<std::filesystem::path> ContentFiles::Resolve(const std::string& requestPath) const {
    std::string root = kRoot;
    if (requestPath.rfind(root, 0) != 0)
        return std::nullopt;
    auto parts = Segments(requestPath.substr(root.size()));
    if (!parts)
        return std::nullopt;
    const auto& p = *parts;
    auto starts = [&](std::initializer_list<const char*> prefix) {
        // Exactly two segments, version and name, must follow the prefix.
        if (p.size() != prefix.size() + 2)
            return false;
        size_t i = 0;
        for (const char* name : prefix)
            if (p[i++] != name)
                return false;
        return true;
    };
    const std::string& version = p.size() >= 2 ? p[p.size() - 2] : p.back();
    const std::string& name = p.back();
    // The version segment is accepted but not used here: bundles lie flat in one folder.
    if (starts({"episode_data", "AssetBundleFiles", "Real", "android"}))
        return Existing(std::filesystem::path("AssetBundleFiles") / "android", name);
    const char* folder = nullptr;
    if (starts({"episode_data", "EpisodeSelectImages", "Real"}))
        folder = "EpisodeSelectImages";
    else if (starts({"episode_data", "Language", "Real"}))
        folder = "Language";
    else if (starts({"seasonpass_data", "Image", "Real"}))
        folder = "SeasonPassImages";
    else if (starts({"crosspromotion", "Real"}))
        folder = "CrossPromotionImages";
    if (!folder)
        return std::nullopt;
    // A file stored under its version wins over the flat one of the same name.
    if (auto versioned = Existing(folder, std::filesystem::path(version) / name))
        return versioned;
    return Existing(folder, name);
}

std::string ContentFiles::ContentType(const std::filesystem::path& file) {
    // The comparison is case-sensitive, so ".PNG" gets the fallback type.
    std::string ext = file.extension().string();
    if (ext == ".png")
        return "image/png";
    if (ext == ".jpg" || ext == ".jpeg")
        return "image/jpeg";
    if (ext == ".csv")
        return "text/csv; charset=utf-8";
    if (ext == ".json")
        return "application/json";
    return "application/octet-stream";
}

}  // namespace nestwell::server
