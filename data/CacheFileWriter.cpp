#include "data/CacheFileWriter.h"

#include <system_error>

#include "engine/io/Assets.h"

namespace fs = std::filesystem;

bool CacheFileWriter::StillOnDisk(const fs::path& path) const {
    auto known = _written.find(path.string());
    if (known == _written.end())
        return false;
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size != known->second.size)
        return false;
    const auto time = fs::last_write_time(path, ec);
    return !ec && time == known->second.time;
}

engine::Result<CacheFileWriter::Outcome> CacheFileWriter::Write(const fs::path& path, std::string_view text) {
    if (StillOnDisk(path) && _written.at(path.string()).text == text)
        return Outcome::Unchanged;
    _written.erase(path.string());
    if (auto written = engine::Assets::WriteTextAtomic(path, text); !written)
        return engine::Failure(written.error());
    std::error_code ec;
    Written record{std::string(text), fs::file_size(path, ec), {}};
    if (!ec)
        record.time = fs::last_write_time(path, ec);
    if (!ec)
        _written[path.string()] = std::move(record);
    return Outcome::Written;
}
