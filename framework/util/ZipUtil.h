#pragma once
// Compressed files and text loading.
//
// A compressed file is an int32 little-endian length of the content followed by one BZip2
// stream holding exactly that many bytes. Reading checks both: a negative or absurd length, a
// stream that ends early, holds more, or is damaged is an error, never zero-padded data.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "framework/services/Singleton.h"

namespace VexaFramework {

class ZipUtil : public Singleton<ZipUtil> {
public:
    // The largest content a compressed file may claim (far above any cache file of the game).
    static constexpr int32_t MaxContentLength = 256 * 1024 * 1024;

    void Awake() override;

    // Writes `data` compressed (block size 1 to 9, in units of 100,000 bytes) as the whole file
    // `fileName`, atomically. Throws std::runtime_error when the file cannot be written.
    void CompressBytesToFile(const std::vector<uint8_t>& data, const std::string& fileName,
                             int32_t blockSize);
    // The content of a compressed file. Throws std::runtime_error when the file is missing or
    // broken (the message says which and why).
    std::vector<uint8_t> DecompressBytesFromFile(const std::string& zipFileName);

    // The file format in memory, for callers that hold the bytes already.
    static engine::Result<std::vector<uint8_t>> Pack(const std::vector<uint8_t>& data, int32_t blockSize);
    static engine::Result<std::vector<uint8_t>> Unpack(const std::vector<uint8_t>& file);

    // Hands the text at `filePath` to `callback`, exactly once: an address containing "://" is
    // fetched with a web GET (the callback runs when it ends), any other path is read from disk
    // as UTF-8 (the callback runs inside this call). Any failure hands the empty text.
    void DownloadDataFromPath(const std::string& filePath, std::function<void(const std::string&)> callback);
};

}  // namespace VexaFramework
