#include "view/pngencoder.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "document/processors.h"

namespace terramold {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    out.insert(out.end(), b, b + 4);
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    Put32(out, static_cast<uint32_t>(size));
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    Put32(out, static_cast<uint32_t>(crc32(0, out.data() + at, static_cast<uInt>(size + 4))));
}

struct Band {
    int First = 0, End = 0;
    std::vector<uint8_t> Deflated;
    uLong Adler = 1;
    bool Failed = false;
};

// One band's rows, filtered and deflated; the last band ends the stream.
void DeflateBand(const Image32& frame, Band& band, bool last) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        band.Failed = true;
        return;
    }
    const size_t rowBytes = 1 + 3 * static_cast<size_t>(frame.Width);
    std::vector<uint8_t> row(rowBytes);
    uint8_t chunk[1 << 16];
    for (int y = band.First; y < band.End && !band.Failed; ++y) {
        // "Sub": each byte less the one three to its left, which turns flat runs into zeros.
        const uint32_t* p = &frame.Pixels[static_cast<size_t>(y) * frame.Width];
        row[0] = 1;
        uint8_t pr = 0, pg = 0, pb = 0;
        uint8_t* o = row.data() + 1;
        for (int x = 0; x < frame.Width; ++x) {
            const uint8_t r = static_cast<uint8_t>(p[x] >> 16), g = static_cast<uint8_t>(p[x] >> 8),
                          b = static_cast<uint8_t>(p[x]);
            o[0] = static_cast<uint8_t>(r - pr);
            o[1] = static_cast<uint8_t>(g - pg);
            o[2] = static_cast<uint8_t>(b - pb);
            o += 3;
            pr = r, pg = g, pb = b;
        }
        band.Adler = adler32(band.Adler, row.data(), static_cast<uInt>(rowBytes));
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(rowBytes);
        const bool end = y + 1 == band.End;
        const int flush = !end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        do {
            z.next_out = chunk;
            z.avail_out = sizeof chunk;
            if (deflate(&z, flush) == Z_STREAM_ERROR) {
                band.Failed = true;
                break;
            }
            band.Deflated.insert(band.Deflated.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
}

}  // namespace

bool EncodePng(const Image32& frame, std::vector<uint8_t>& out, std::string& error, int threads) {
    const int W = frame.Width, H = frame.Height;
    if (W <= 0 || H <= 0 || frame.Pixels.size() != static_cast<size_t>(W) * H) {
        error = "the picture has no pixels";
        return false;
    }
    // A band of fewer rows would cost more in restarted streams than its thread saves.
    constexpr int MinRows = 64;
    if (threads <= 0) threads = WorkerThreads(16);
    const int bandCount = std::clamp(H / MinRows, 1, 2 * threads);
    std::vector<Band> bands(static_cast<size_t>(bandCount));
    for (int b = 0; b < bandCount; ++b) {
        bands[static_cast<size_t>(b)].First =
            static_cast<int>(static_cast<int64_t>(H) * b / bandCount);
        bands[static_cast<size_t>(b)].End =
            static_cast<int>(static_cast<int64_t>(H) * (b + 1) / bandCount);
    }
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int b; (b = next.fetch_add(1)) < bandCount;)
            DeflateBand(frame, bands[static_cast<size_t>(b)], b + 1 == bandCount);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::min(threads, bandCount); ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the threads there are do the bands
        }
    }
    work();
    for (std::thread& t : pool) t.join();

    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), Signature, Signature + 8);
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(W));
    Put32(header, static_cast<uint32_t>(H));
    const uint8_t rest[5] = {8, 2, 0, 0,
                             0};  // 8 bits, RGB, deflate, adaptive filters, no interlace
    header.insert(header.end(), rest, rest + 5);
    PutChunk(out, "IHDR", header.data(), header.size());
    // The zlib header (deflate, 32 KiB window, fastest), the bands, then the check of them all.
    const uint8_t zlibHeader[2] = {0x78, 0x01};
    PutChunk(out, "IDAT", zlibHeader, 2);
    uLong adler = 1;
    const size_t rowBytes = 1 + 3 * static_cast<size_t>(W);
    for (const Band& band : bands) {
        if (band.Failed) {
            error = "the compression of the picture failed";
            return false;
        }
        PutChunk(out, "IDAT", band.Deflated.data(), band.Deflated.size());
        adler = adler32_combine(adler, band.Adler,
                                static_cast<z_off_t>(rowBytes * (band.End - band.First)));
    }
    std::vector<uint8_t> check;
    Put32(check, static_cast<uint32_t>(adler));
    PutChunk(out, "IDAT", check.data(), check.size());
    PutChunk(out, "IEND", nullptr, 0);
    return true;
}

}  // namespace terramold
