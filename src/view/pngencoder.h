// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures out as PNG files, fast: 8-bit RGB, rows filtered with "Sub" and compressed by zlib at
// its fastest level in bands of rows on several threads. Each band is a deflate stream of its
// own, flushed to a byte boundary, so the bands join into the one zlib stream a PNG holds.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "view/graphicsdevice.h"

namespace terramold {

// Appends the PNG file of `frame` (its top bytes ignored) to `out`. `threads` 0 takes the
// allowed processors. False, with `error` set, when zlib fails.
bool EncodePng(const Image32& frame, std::vector<uint8_t>& out, std::string& error,
               int threads = 0);

// A PNG file of a width x height picture, encoded a band of rows at a time as each band is
// ready, on whichever threads have them: a picture drawn in bands is compressed while the rest is
// drawn, and needs no copy of its own.
class PngBandEncoder {
  public:
    PngBandEncoder(int width, int height) : width_(width), height_(height) {}
    // Filters and compresses rows [rowLo, rowHi) of `frame` (width x height, top bytes ignored).
    // Any thread may call it, several at once; the bands must cover the rows once, in any order.
    void AddBand(const Image32& frame, int rowLo, int rowHi);
    // The file as pieces, in order (the bands' own buffers among them, no copy): the file is
    // their concatenation. False, with `error` set, when compression failed or the bands did not
    // cover the picture.
    bool Finish(std::vector<std::vector<uint8_t>>& pieces, std::string& error);
    // The same, appended to `out` in one piece.
    bool Finish(std::vector<uint8_t>& out, std::string& error);

    struct Band {
        std::vector<uint8_t> Chunk;  // the band's IDAT chunk, whole
        uint32_t Adler = 1;
        int End = 0;
        bool Failed = false;
    };

  private:
    int width_, height_;
    std::mutex mutex_;
    std::map<int, Band> bands_;  // by first row
};

}  // namespace terramold
