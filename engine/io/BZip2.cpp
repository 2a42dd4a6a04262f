/*
 * Packs and unpacks whole byte buffers through libbz2's streaming calls. Both directions run the
 * same loop: point the stream at the unread input and the free output, call the library, then move
 * the two positions on by what it used. Each return after a successful init comes after the
 * matching End call, which frees the library's memory. Result codes become failure texts in
 * CodeText.
 */
#include "engine/io/BZip2.h"

#include <bzlib.h>

#include <algorithm>
#include <climits>
#include <string>

namespace engine {

namespace {

std::string CodeText(int code) {
    switch (code) {
        case BZ_DATA_ERROR:
            return "damaged BZip2 stream";
        case BZ_DATA_ERROR_MAGIC:
            return "not a BZip2 stream";
        case BZ_MEM_ERROR:
            return "out of memory in BZip2";
        case BZ_PARAM_ERROR:
            return "bad BZip2 parameter";
        default:
            return "BZip2 error " + std::to_string(code);
    }
}

// libbz2 counts in unsigned int; feed and drain it in slices that fit.
constexpr size_t kSlice = size_t(1) << 30;

}  // namespace

Result<std::vector<uint8_t>> BZip2::Compress(std::span<const uint8_t> data, int blockSize) {
    if (blockSize < 1 || blockSize > 9)
        return Failure("BZip2 block size must be 1 to 9");
    // Zeroed fields leave the allocator pointers null, which makes libbz2 use malloc and free.
    bz_stream s{};
    int rc = BZ2_bzCompressInit(&s, blockSize, 0, 0);
    if (rc != BZ_OK)
        return Failure(CodeText(rc));
    // Room for the input plus about 1% plus 600 bytes: 10,000 bytes of input get 10,700. The loop
    // still grows the buffer whenever fewer than 4096 bytes are free, so this is only a first
    // size.
    std::vector<uint8_t> out(data.size() + data.size() / 100 + 600);
    size_t inPos = 0, outPos = 0;
    for (;;) {
        size_t inChunk = std::min(data.size() - inPos, kSlice);
        s.next_in = const_cast<char*>(reinterpret_cast<const char*>(data.data() + inPos));
        s.avail_in = static_cast<unsigned>(inChunk);
        if (out.size() - outPos < 4096)
            out.resize(out.size() * 2 + 4096);
        size_t outChunk = std::min(out.size() - outPos, kSlice);
        s.next_out = reinterpret_cast<char*>(out.data() + outPos);
        s.avail_out = static_cast<unsigned>(outChunk);
        // BZ_FINISH may start only when all the remaining input is in this slice, since libbz2
        // takes no further input after it. Empty data finishes on the first pass and still gives a
        // complete stream.
        bool last = inPos + inChunk == data.size();
        rc = BZ2_bzCompress(&s, last ? BZ_FINISH : BZ_RUN);
        inPos += inChunk - s.avail_in;
        outPos += outChunk - s.avail_out;
        if (rc == BZ_STREAM_END)
            break;
        if (rc != BZ_RUN_OK && rc != BZ_FINISH_OK) {
            BZ2_bzCompressEnd(&s);
            return Failure(CodeText(rc));
        }
    }
    BZ2_bzCompressEnd(&s);
    out.resize(outPos);
    return out;
}

Result<std::vector<uint8_t>> BZip2::Decompress(std::span<const uint8_t> stream, size_t maxOutput) {
    bz_stream s{};
    int rc = BZ2_bzDecompressInit(&s, 0, 0);
    if (rc != BZ_OK)
        return Failure(CodeText(rc));
    // The buffer may grow to one byte beyond the limit, which tells content of exactly maxOutput
    // bytes from larger content: with a limit of 10, an 11th byte proves the excess.
    std::vector<uint8_t> out(std::min<size_t>(std::max<size_t>(stream.size() * 4, 4096), maxOutput + 1));
    size_t inPos = 0, outPos = 0;
    for (;;) {
        size_t inChunk = std::min(stream.size() - inPos, kSlice);
        s.next_in = const_cast<char*>(reinterpret_cast<const char*>(stream.data() + inPos));
        s.avail_in = static_cast<unsigned>(inChunk);
        if (out.size() == outPos) {
            if (out.size() > maxOutput) {
                BZ2_bzDecompressEnd(&s);
                return Failure("BZip2 content larger than " + std::to_string(maxOutput) + " bytes");
            }
            out.resize(std::min(out.size() * 2, maxOutput + 1));
        }
        size_t outChunk = std::min(out.size() - outPos, kSlice);
        s.next_out = reinterpret_cast<char*>(out.data() + outPos);
        s.avail_out = static_cast<unsigned>(outChunk);
        rc = BZ2_bzDecompress(&s);
        size_t consumed = inChunk - s.avail_in;
        size_t produced = outChunk - s.avail_out;
        inPos += consumed;
        outPos += produced;
        if (rc == BZ_STREAM_END)
            break;
        if (rc != BZ_OK) {
            BZ2_bzDecompressEnd(&s);
            return Failure(CodeText(rc));
        }
        // A call that neither reads nor writes once the input is used up means the end mark never
        // came. Without this test the loop would spin on BZ_OK.
        if (consumed == 0 && produced == 0 && inPos == stream.size()) {
            BZ2_bzDecompressEnd(&s);
            return Failure("BZip2 stream is truncated");
        }
    }
    BZ2_bzDecompressEnd(&s);
    // A stream that ends exactly on the extra byte leaves the loop before the size test there, so
    // it is caught here.
    if (outPos > maxOutput)
        return Failure("BZip2 content larger than " + std::to_string(maxOutput) + " bytes");
    if (inPos != stream.size())
        return Failure("bytes after the end of the BZip2 stream");
    out.resize(outPos);
    return out;
}

}  // namespace engine
