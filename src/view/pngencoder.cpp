// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/pngencoder.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "document/processors.h"
#include "document/threadteam.h"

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

// Rows [first, end) filtered and deflated; the band that ends the picture ends the stream.
void DeflateBand(const Image32& frame, int first, PngBandEncoder::Band& band) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        band.Failed = true;
        return;
    }
    const size_t rowBytes = 1 + 3 * static_cast<size_t>(frame.Width);
    // About what level 1 makes of a drawn map, so that the buffer seldom grows. The chunk's
    // length and type come first, once the length is known.
    std::vector<uint8_t>& out = band.Chunk;
    out.reserve(rowBytes * static_cast<size_t>(band.End - first) / 3);
    out.assign(8, 0);
    std::vector<uint8_t> row(rowBytes);
    uint8_t chunk[1 << 16];
    uLong adler = 1;
    const bool last = band.End == frame.Height;
    for (int y = first; y < band.End && !band.Failed; ++y) {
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
        adler = adler32(adler, row.data(), static_cast<uInt>(rowBytes));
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
            out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    band.Adler = static_cast<uint32_t>(adler);
    const size_t size = out.size() - 8;
    std::vector<uint8_t> head;
    Put32(head, static_cast<uint32_t>(size));
    std::memcpy(out.data(), head.data(), 4);
    std::memcpy(out.data() + 4, "IDAT", 4);
    // crc32 takes at most 4 GiB a call; a band is far smaller.
    Put32(out, static_cast<uint32_t>(crc32(0, out.data() + 4, static_cast<uInt>(size + 4))));
}

}  // namespace

void PngBandEncoder::AddBand(const Image32& frame, int rowLo, int rowHi) {
    Band band;
    band.End = rowHi;
    if (rowLo < 0 || rowHi > height_ || rowLo >= rowHi || frame.Width != width_ ||
        frame.Height != height_ || frame.Pixels.size() != static_cast<size_t>(width_) * height_)
        band.Failed = true;
    else
        DeflateBand(frame, rowLo, band);
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!bands_.emplace(rowLo, std::move(band)).second) bands_[rowLo].Failed = true;
}

bool PngBandEncoder::Finish(std::vector<std::vector<uint8_t>>& pieces, std::string& error) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (width_ <= 0 || height_ <= 0) {
        error = "the picture has no pixels";
        return false;
    }
    int next = 0;
    for (const auto& [first, band] : bands_) {
        if (band.Failed) {
            error = "the compression of the picture failed";
            return false;
        }
        if (first != next) break;
        next = band.End;
    }
    if (next != height_) {
        error = "the picture's bands do not cover it";
        return false;
    }

    std::vector<uint8_t> head;
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    head.insert(head.end(), Signature, Signature + 8);
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width_));
    Put32(header, static_cast<uint32_t>(height_));
    const uint8_t rest[5] = {8, 2, 0, 0,
                             0};  // 8 bits, RGB, deflate, adaptive filters, no interlace
    header.insert(header.end(), rest, rest + 5);
    PutChunk(head, "IHDR", header.data(), header.size());
    // The zlib header (deflate, 32 KiB window, fastest), the bands, then the check of them all.
    const uint8_t zlibHeader[2] = {0x78, 0x01};
    PutChunk(head, "IDAT", zlibHeader, 2);
    pieces.push_back(std::move(head));
    uLong adler = 1;
    const size_t rowBytes = 1 + 3 * static_cast<size_t>(width_);
    for (auto& [first, band] : bands_) {
        pieces.push_back(std::move(band.Chunk));
        adler =
            adler32_combine(adler, band.Adler, static_cast<z_off_t>(rowBytes * (band.End - first)));
    }
    bands_.clear();
    std::vector<uint8_t> check, tail;
    Put32(check, static_cast<uint32_t>(adler));
    PutChunk(tail, "IDAT", check.data(), check.size());
    PutChunk(tail, "IEND", nullptr, 0);
    pieces.push_back(std::move(tail));
    return true;
}

bool PngBandEncoder::Finish(std::vector<uint8_t>& out, std::string& error) {
    std::vector<std::vector<uint8_t>> pieces;
    if (!Finish(pieces, error)) return false;
    size_t total = 0;
    for (const auto& p : pieces) total += p.size();
    out.reserve(out.size() + total);
    for (auto& p : pieces) {
        out.insert(out.end(), p.begin(), p.end());
        std::vector<uint8_t>().swap(p);  // given up as soon as it is taken
    }
    return true;
}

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
    PngBandEncoder encoder(W, H);
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int b; (b = next.fetch_add(1)) < bandCount;)
            encoder.AddBand(frame, static_cast<int>(static_cast<int64_t>(H) * b / bandCount),
                            static_cast<int>(static_cast<int64_t>(H) * (b + 1) / bandCount));
    };
    ForkJoin(std::min(threads, bandCount), [&](int) { work(); });
    return encoder.Finish(out, error);
}

}  // namespace terramold
