#pragma once
// The bundle pipeline: every sub-folder of a source folder becomes one bundle named after the
// folder (records as JSON, atlas images as PNG with their sprite maps as JSON, texts as CSV or
// TXT), and the manifest bundle "Android" lists them all with their content hashes. Bundles hold
// data only: a file of any other kind, or one that is not what its extension says (JSON that
// does not parse, a PNG without the PNG signature), stops the pack with its path.
//
//   auto packed = BundlePacker::PackFolders("content/bundles", "content/AssetBundleFiles/android");
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/BundleManifest.h"

class BundlePacker {
public:
    static constexpr const char* ManifestBundleName = "Android";
    static constexpr const char* ManifestAssetName = "assetbundlemanifest";

    // The entries of one bundle folder, files in path order; refuses what is not data.
    static engine::Result<std::vector<engine::BundleEntry>> ReadFolder(const std::filesystem::path& folder);
    // Packs every sub-folder of `source` into `out` (one archive per bundle, named as the bundle)
    // and writes the manifest bundle; answers the manifest.
    static engine::Result<engine::BundleManifest> PackFolders(const std::filesystem::path& source,
                                                              const std::filesystem::path& out);
    // The manifest bundle's archive for a manifest.
    static engine::Result<std::vector<uint8_t>> PackManifest(const engine::BundleManifest& manifest);
};
