/*
 * Packs bytes into length-prefixed BZip2 files, unpacks them again, and loads plain text from the
 * web or from disk. Pack and Unpack work in memory and report trouble through Result; the two file
 * methods add the disk access and turn a failed Result into an exception that names the file. Text
 * loading takes the other way out: it logs a failure and delivers an empty text instead of
 * throwing.
 */
#include "framework/util/ZipUtil.h"

#include <filesystem>
#include <stdexcept>

#include "engine/io/Assets.h"
#include "engine/io/BZip2.h"
#include "framework/services/SharedLog.h"
#include "framework/ui/WebText.h"

namespace VexaFramework {

void ZipUtil::Awake() {
    gameObject()->world()->DontDestroyOnLoad(gameObject());
}

engine::Result<std::vector<uint8_t>> ZipUtil::Pack(const std::vector<uint8_t>& data, int32_t blockSize) {
    if (blockSize < 1 || blockSize > 9)
        return engine::Failure("block size must be 1 to 9");
    // The same limit as in Unpack, so a length written here is never refused there, and it fits
    // the int32 field.
    if (data.size() > static_cast<size_t>(MaxContentLength))
        return engine::Failure("content too large to compress");
    auto stream = engine::BZip2::Compress(data, blockSize);
    if (!stream)
        return engine::Failure(stream.error());
    std::vector<uint8_t> file;
    file.reserve(4 + stream.value().size());
    uint32_t n = static_cast<uint32_t>(data.size());
    // Lowest byte first: a content of 1000 bytes (0x3E8) is written as E8 03 00 00.
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(n >> (8 * i)));
    file.insert(file.end(), stream.value().begin(), stream.value().end());
    return file;
}

engine::Result<std::vector<uint8_t>> ZipUtil::Unpack(const std::vector<uint8_t>& file) {
    if (file.size() < 4)
        return engine::Failure("shorter than its length field");
    uint32_t raw = 0;
    for (int i = 0; i < 4; ++i) raw |= static_cast<uint32_t>(file[static_cast<size_t>(i)]) << (8 * i);
    // The field is signed, so the bytes FF FF FF FF read as -1 and are refused before the value is
    // used as a size.
    int32_t n = static_cast<int32_t>(raw);
    if (n < 0)
        return engine::Failure("negative length field " + std::to_string(n));
    if (n > MaxContentLength)
        return engine::Failure("length field " + std::to_string(n) + " is beyond any cache file");
    std::span<const uint8_t> stream(file.data() + 4, file.size() - 4);
    auto content = engine::BZip2::Decompress(stream, static_cast<size_t>(n));
    if (!content)
        return engine::Failure(content.error());
    if (content.value().size() != static_cast<size_t>(n))
        return engine::Failure("the stream holds " + std::to_string(content.value().size()) +
                               " bytes, the length field says " + std::to_string(n));
    return std::move(content).value();
}

void ZipUtil::CompressBytesToFile(const std::vector<uint8_t>& data, const std::string& fileName,
                                  int32_t blockSize) {
    auto file = Pack(data, blockSize);
    if (!file)
        throw std::runtime_error("cannot compress " + fileName + ": " + file.error());
    if (auto written = engine::Assets::WriteFileAtomic(fileName, file.value()); !written)
        throw std::runtime_error("cannot write " + fileName + ": " + written.error());
}

std::vector<uint8_t> ZipUtil::DecompressBytesFromFile(const std::string& zipFileName) {
    auto bytes = engine::Assets::ReadBytes(zipFileName);
    if (!bytes)
        throw std::runtime_error("cannot read " + zipFileName + ": " + bytes.error());
    auto content = Unpack(bytes.value());
    if (!content)
        throw std::runtime_error("broken compressed file " + zipFileName + ": " + content.error());
    return std::move(content).value();
}

void ZipUtil::DownloadDataFromPath(const std::string& filePath,
                                   std::function<void(const std::string&)> callback) {
    // Copies of deliver share this one slot, so a call through one copy uses up the callback for
    // the others too.
    auto once = std::make_shared<std::function<void(const std::string&)>>(std::move(callback));
    auto deliver = [once](const std::string& text) {
        // The slot is emptied before the callback runs, so a delivery made from inside the
        // callback finds nothing left to call.
        auto fn = std::move(*once);
        *once = nullptr;
        if (fn)
            fn(text);
    };
    if (filePath.find("://") != std::string::npos) {
        WebText::Get(filePath, [deliver](bool ok, const std::string& textOrError) {
            if (!ok) {
                SharedLog::Info(textOrError);
                deliver(std::string());
                return;
            }
            deliver(textOrError);
        });
        return;
    }
    std::error_code ec;
    // The error_code overload does not throw; a failed query, like a directory, ends as "not
    // found" with the empty text.
    if (!std::filesystem::is_regular_file(filePath, ec)) {
        SharedLog::Error("File not found : " + filePath);
        deliver(std::string());
        return;
    }
    auto text = engine::Assets::ReadText(filePath);  // drops a byte-order mark
    // The check above does not guarantee the read: the file can vanish or be unreadable, and the
    // callback must still be served.
    if (!text) {
        SharedLog::Error("File not found : " + filePath);
        deliver(std::string());
        return;
    }
    deliver(text.value());
}

}  // namespace VexaFramework
