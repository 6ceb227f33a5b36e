// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <random>
#include <thread>

#include "view/pngencoder.h"

using namespace terramold;

namespace {

// What a PNG reader other than ours makes of the bytes.
QImage Decode(const std::vector<uint8_t>& png) {
    return QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
}

}  // namespace

// Single rows, narrow columns, one band and many: every pixel comes back, top bytes ignored.
TEST(PngEncoder, AnyPictureReadsBackPixelForPixel) {
    struct Case {
        int Width, Height, Threads;
    };
    const Case cases[] = {{1, 1, 1},    {3, 1, 4},      {1, 700, 4},
                          {257, 65, 1}, {130, 1031, 3}, {64, 64 * 40, 16}};
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + " on " +
                     std::to_string(c.Threads));
        Image32 frame(c.Width, c.Height);
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < c.Width; ++x)
                // Flat runs, gradients and noise, with stray top bytes.
                frame.At(x, y) = (y % 3 == 0)   ? 0x00336699u
                                 : (y % 3 == 1) ? static_cast<uint32_t>(x * 0x010203 + y)
                                                : static_cast<uint32_t>(rng());
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(EncodePng(frame, png, error, c.Threads)) << error;
        const QImage image = Decode(png);
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.width(), c.Width);
        ASSERT_EQ(image.height(), c.Height);
        int wrong = 0;
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < c.Width; ++x)
                wrong += (image.pixel(x, y) & 0xFFFFFFu) != (frame.At(x, y) & 0xFFFFFFu);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PngEncoder, APictureWithoutPixelsIsRefused) {
    std::vector<uint8_t> png;
    std::string error;
    EXPECT_FALSE(EncodePng(Image32(0, 5), png, error));
    EXPECT_EQ(error, "the picture has no pixels");
    EXPECT_TRUE(png.empty());
}

namespace {

Image32 NoisyFrame(int width, int height) {
    Image32 frame(width, height);
    std::mt19937 rng(11);
    for (uint32_t& p : frame.Pixels)
        p = (rng() % 4 == 0) ? 0x00204080u : static_cast<uint32_t>(rng());
    return frame;
}

}  // namespace

// Bands handed over in any order, from several threads at once, make the picture; the pieces
// joined are the file, and the file in one piece is the same.
TEST(PngEncoder, BandsInAnyOrderFromAnyThreadMakeThePicture) {
    const Image32 frame = NoisyFrame(77, 301);
    const std::vector<int> cuts = {0, 1, 40, 41, 150, 290, 301};
    std::vector<size_t> order(cuts.size() - 1);
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::reverse(order.begin(), order.end());
    PngBandEncoder encoder(frame.Width, frame.Height);
    std::vector<std::thread> threads;
    for (size_t k : order)
        threads.emplace_back([&, k] { encoder.AddBand(frame, cuts[k], cuts[k + 1]); });
    for (std::thread& t : threads) t.join();
    std::vector<std::vector<uint8_t>> pieces;
    std::string error;
    ASSERT_TRUE(encoder.Finish(pieces, error)) << error;
    EXPECT_EQ(pieces.size(), order.size() + 2);  // head, a chunk for each band, tail
    std::vector<uint8_t> png;
    for (const auto& p : pieces) png.insert(png.end(), p.begin(), p.end());
    const QImage image = Decode(png);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), frame.Width);
    ASSERT_EQ(image.height(), frame.Height);
    int wrong = 0;
    for (int y = 0; y < frame.Height; ++y)
        for (int x = 0; x < frame.Width; ++x)
            wrong += (image.pixel(x, y) & 0xFFFFFFu) != (frame.At(x, y) & 0xFFFFFFu);
    EXPECT_EQ(wrong, 0);

    PngBandEncoder again(frame.Width, frame.Height);
    for (size_t k : order) again.AddBand(frame, cuts[k], cuts[k + 1]);
    std::vector<uint8_t> whole = {0xAB};  // appended to what is there
    ASSERT_TRUE(again.Finish(whole, error)) << error;
    ASSERT_EQ(whole.size(), png.size() + 1);
    EXPECT_TRUE(std::equal(png.begin(), png.end(), whole.begin() + 1));
}

// Bands that leave rows out, cover rows twice or do not fit the picture give no file.
TEST(PngEncoder, BandsThatDoNotCoverThePictureOnceAreRefused) {
    const Image32 frame = NoisyFrame(20, 30);
    struct Case {
        const char* Name;
        std::vector<std::pair<int, int>> Bands;
        const char* Error;
    };
    const Case cases[] = {
        {"none", {}, "the picture's bands do not cover it"},
        {"a gap", {{0, 10}, {11, 30}}, "the picture's bands do not cover it"},
        {"the end missing", {{0, 29}}, "the picture's bands do not cover it"},
        {"overlapping", {{0, 12}, {10, 30}}, "the picture's bands do not cover it"},
        {"twice", {{0, 30}, {0, 30}}, "the compression of the picture failed"},
        {"past the end", {{0, 10}, {10, 31}}, "the compression of the picture failed"},
        {"empty", {{0, 10}, {10, 10}, {10, 30}}, "the compression of the picture failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PngBandEncoder encoder(frame.Width, frame.Height);
        for (const auto& [lo, hi] : c.Bands) encoder.AddBand(frame, lo, hi);
        std::vector<uint8_t> png;
        std::string error;
        EXPECT_FALSE(encoder.Finish(png, error));
        EXPECT_EQ(error, c.Error);
        EXPECT_TRUE(png.empty());
    }
    PngBandEncoder wrongSize(frame.Width + 1, frame.Height);
    wrongSize.AddBand(frame, 0, frame.Height);
    std::vector<uint8_t> png;
    std::string error;
    EXPECT_FALSE(wrongSize.Finish(png, error));
    EXPECT_EQ(error, "the compression of the picture failed");
}
