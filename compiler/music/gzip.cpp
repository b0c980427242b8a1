// zlib's inflate with the gzip wrapper; the size limit keeps a small hostile file from
// unpacking into gigabytes.
#include "music/gzip.h"

#include <zlib.h>

namespace tarnwick::music {

// Tests for gzip's two identifying bytes; a file shorter than two bytes is never taken as gzip.
bool IsGzip(std::span<const std::uint8_t> file) { return file.size() >= 2 && file[0] == 0x1F && file[1] == 0x8B; }

std::string Gunzip(std::span<const std::uint8_t> file, std::size_t limit, std::vector<std::uint8_t>& plain) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect the gzip header and trailer rather than a
    // bare zlib stream.
    constexpr int kGzipWindow = 16 + MAX_WBITS;
    if (inflateInit2(&stream, kGzipWindow) != Z_OK) return "zlib could not start";
    stream.next_in = const_cast<Bytef*>(file.data());
    stream.avail_in = static_cast<uInt>(file.size());
    plain.clear();
    int status = Z_OK;
    // Output arrives in 16 KiB pieces appended to plain, so the limit is checked after every piece
    // rather than only at the end.
    std::uint8_t chunk[16384];
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        plain.insert(plain.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        if (plain.size() > limit) status = Z_MEM_ERROR;
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    if (status == Z_STREAM_END) return "";
    // This check comes before the status checks because the forced Z_MEM_ERROR would otherwise
    // read as damage. A limit of 4194304 reports "4 MB".
    if (plain.size() > limit) return "it unpacks to more than " + std::to_string(limit >> 20) + " MB";
    if (status == Z_OK || status == Z_BUF_ERROR) return "the file is cut short inside its gzip data";
    return "its gzip data is damaged";
}

}  // namespace tarnwick::music
