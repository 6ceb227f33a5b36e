// Pictures out as PNG files, fast: 8-bit RGB, rows filtered with "Sub" and compressed by zlib at
// its fastest level in bands of rows on several threads. Each band is a deflate stream of its
// own, flushed to a byte boundary, so the bands join into the one zlib stream a PNG holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/graphicsdevice.h"

namespace terramold {

// Appends the PNG file of `frame` (its top bytes ignored) to `out`. `threads` 0 takes the
// allowed processors. False, with `error` set, when zlib fails.
bool EncodePng(const Image32& frame, std::vector<uint8_t>& out, std::string& error,
               int threads = 0);

}  // namespace terramold
