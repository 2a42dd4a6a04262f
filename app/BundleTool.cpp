// `nestwell-bundle SOURCE OUT`: packs every folder of SOURCE into a bundle in OUT and writes the
// manifest bundle "Android" (scripts/pack-bundles runs it on content/bundles).
#include <cstdio>

#include "data/bundles/BundlePacker.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: nestwell-bundle SOURCE_FOLDER OUT_FOLDER\n");
        return 2;
    }
    auto manifest = BundlePacker::PackFolders(argv[1], argv[2]);
    if (!manifest) {
        std::fprintf(stderr, "nestwell-bundle: %s\n", manifest.error().c_str());
        return 1;
    }
    for (const std::string& name : manifest.value().names())
        std::printf("%s %s\n", name.c_str(), manifest.value().Find(name)->ToString().c_str());
    return 0;
}
