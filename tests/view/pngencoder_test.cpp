#include <gtest/gtest.h>

#include <QImage>
#include <random>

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
