/*
 * Turns a tree of content folders into bundle archives plus one manifest archive. PackFolders
 * lists the sub-folders and, for each, has ReadFolder load the files and CheckData judge them,
 * then packs and writes the archive and records its content hash in the manifest. PackManifest
 * wraps the finished manifest as an archive of its own, which is written last. The first failure
 * ends the run and is returned; archives written before it stay in the output folder.
 */
#include "data/bundles/BundlePacker.h"

#include <algorithm>
#include <cstring>

#include "engine/io/Assets.h"
#include "engine/io/Json.h"

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char above 0x7F can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Answers the empty text when the bytes are data of the kind the extension names.
std::string CheckData(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string ext = Lower(std::filesystem::path(path).extension().string());
    if (ext == ".json") {
        // The view borrows the bytes without copying them, so they must outlive the parse.
        auto parsed = engine::Json::ParseValue(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return parsed ? std::string{} : "not JSON: " + parsed.error();
    }
    if (ext == ".png") {
        static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        // The size is tested first so that memcmp never reads past a shorter file. Only these
        // eight bytes are looked at; the image is not decoded.
        return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0 ? std::string{}
                                                                                  : "not a PNG image";
    }
    // Plain text has no signature to compare, so these pass on their extension alone.
    if (ext == ".csv" || ext == ".txt")
        return {};
    // A file with no extension ends up here too, since its extension is the empty text.
    return "only JSON, PNG, CSV and TXT files go into a bundle";
}

}  // namespace

engine::Result<std::vector<engine::BundleEntry>> BundlePacker::ReadFolder(
    const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code the walk does not throw: a failure ends the loop just as the last file
    // does, and the test of ec after the loop tells the two apart.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Must come before the regular-file test, which follows links and would accept a link to a
        // file.
        if (it->is_symlink())
            return engine::Failure(it->path().string() + ": links do not go into a bundle");
        if (it->is_regular_file())
            files.push_back(it->path());
    }
    if (ec)
        return engine::Failure(folder.string() + ": " + ec.message());
    // Directory iteration has no defined order, so without the sort the same files could give
    // their entries in a different order on another machine.
    std::sort(files.begin(), files.end());
    std::vector<engine::BundleEntry> entries;
    for (const auto& file : files) {
        // Entry names use forward slashes on every platform: "atlas/a.png" for a file a.png in the
        // sub-folder atlas.
        const std::string relative = std::filesystem::relative(file, folder).generic_string();
        if (!engine::Assets::IsSafeRelativePath(relative))
            return engine::Failure(file.string() + ": not a plain relative path");
        auto bytes = engine::Assets::ReadBytes(file);
        if (!bytes)
            return engine::Failure(file.string() + ": " + bytes.error());
        if (std::string why = CheckData(relative, bytes.value()); !why.empty())
            return engine::Failure(file.string() + ": " + why);
        // The bytes are moved out here, so the check above has to run first.
        entries.push_back({relative, std::move(bytes.value())});
    }
    return entries;
}

engine::Result<std::vector<uint8_t>> BundlePacker::PackManifest(const engine::BundleManifest& manifest) {
    const std::string text = manifest.ToJson();
    return engine::AssetBundle::Pack(ManifestBundleName,
                                     {{ManifestAssetName, std::vector<uint8_t>(text.begin(), text.end())}});
}

engine::Result<engine::BundleManifest> BundlePacker::PackFolders(const std::filesystem::path& source,
                                                                 const std::filesystem::path& out) {
    std::vector<std::filesystem::path> folders;
    std::error_code ec;
    // Files lying directly in the source folder are skipped. A source that cannot be opened gives
    // no items and sets ec.
    for (const auto& item : std::filesystem::directory_iterator(source, ec))
        if (item.is_directory())
            folders.push_back(item.path());
    if (ec)
        return engine::Failure(source.string() + ": " + ec.message());
    std::sort(folders.begin(), folders.end());
    // The return value is false for a folder that already exists, so only ec tells whether this
    // failed.
    std::filesystem::create_directories(out, ec);
    if (ec)
        return engine::Failure(out.string() + ": " + ec.message());

    engine::BundleManifest manifest;
    for (const auto& folder : folders) {
        const std::string name = folder.filename().string();
        // The manifest's own name is refused because its archive goes to the same output folder at
        // the end and would overwrite a bundle of that name.
        if (!engine::AssetBundle::IsValidName(name) || name == ManifestBundleName)
            return engine::Failure(folder.string() + ": not a bundle name");
        auto entries = ReadFolder(folder);
        if (!entries)
            return engine::Failure(entries.error());
        auto archive = engine::AssetBundle::Pack(name, entries.value());
        if (!archive)
            return engine::Failure(folder.string() + ": " + archive.error());
        if (auto written = engine::Assets::WriteFileAtomic(out / name, archive.value()); !written)
            return engine::Failure((out / name).string() + ": " + written.error());
        // The hash is taken from the name and the entries, not from the archive's bytes.
        manifest.Set(name, engine::AssetBundle::ContentHash(name, entries.value()));
    }
    auto archive = PackManifest(manifest);
    if (!archive)
        return engine::Failure(archive.error());
    // Written after all bundles, so a run that fails earlier leaves an existing manifest file as
    // it was.
    if (auto written = engine::Assets::WriteFileAtomic(out / ManifestBundleName, archive.value()); !written)
        return engine::Failure((out / ManifestBundleName).string() + ": " + written.error());
    return manifest;
}
