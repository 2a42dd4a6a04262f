#pragma once
// BZip2 streams (libbz2), in memory.
//
//   auto packed = BZip2::Compress(bytes, 1);         // block size 1..9 (x 100,000 bytes)
//   Result<std::vector<uint8_t>> back = BZip2::Decompress(packed);
//
// Decompress takes exactly one complete stream: a truncated or damaged stream, or bytes after
// the end of the stream, are errors. A limit on the decompressed size keeps a hostile file from
// filling memory.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class BZip2 {
public:
    static constexpr size_t kDefaultMaxOutput = size_t(256) << 20;

    static Result<std::vector<uint8_t>> Compress(std::span<const uint8_t> data, int blockSize = 9);
    static Result<std::vector<uint8_t>> Decompress(std::span<const uint8_t> stream,
                                                   size_t maxOutput = kDefaultMaxOutput);
};

}  // namespace engine
