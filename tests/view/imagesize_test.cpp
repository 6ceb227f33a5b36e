// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "document/imagesize.h"

using namespace terramold;
namespace fs = std::filesystem;

namespace {

// A folder of each test's own: the tests run side by side and write files of the same names.
fs::path Dir() {
    const fs::path dir = fs::temp_directory_path() /
                         (std::string("terramold-imagesize-") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    return dir;
}

std::vector<char> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

// An image as the editor's writer makes it, in a test's own folder: each test runs on its own.
fs::path Written(const fs::path& dir, const char* format, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(0x336699);
    const fs::path file = dir / (std::string(format) + std::to_string(size.width()) + "." + format);
    QImageWriter writer(QString::fromStdString(file.string()), format);
    if (std::string(format) == "JPG")  // a long comment before the frame header
        writer.setText(QStringLiteral("Description"), QString(30000, QChar('x')));
    return writer.write(image) ? file : fs::path();
}

}  // namespace

// The commands read scenery sizes from the headers alone: they must be the sizes the editor's
// image reader gives, whatever the file's name says.
TEST(ImageSize, HeadersGiveTheSizesTheImageReaderGives) {
    const fs::path dir = Dir();
    std::vector<fs::path> files;
    for (const char* format : {"BMP", "PNG", "JPG"})
        for (const QSize size : {QSize(1, 1), QSize(37, 5), QSize(640, 3)}) {
            const fs::path file = Written(dir, format, size);
            ASSERT_FALSE(file.empty()) << format;
            files.push_back(file);
        }
    // A PNG named as a bitmap. (Removed first: mingw's library refuses to copy over a file,
    // overwrite_existing or not, and an earlier run leaves one.)
    fs::remove(dir / "named.bmp");
    fs::copy_file(dir / "PNG37.PNG", dir / "named.bmp");
    files.push_back(dir / "named.bmp");
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const QSize want = QImageReader(QString::fromStdString(file.string())).size();
        ASSERT_TRUE(want.isValid());
        const auto got = ReadImageSize(file);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->Width, want.width());
        EXPECT_EQ(got->Height, want.height());
    }
}

TEST(ImageSize, FilesWithoutAUsableHeaderHaveNoSize) {
    const fs::path dir = Dir();
    const std::vector<char> png = Bytes(Written(dir, "PNG", QSize(37, 5)));
    const std::vector<char> jpeg = Bytes(Written(dir, "JPG", QSize(37, 5)));
    ASSERT_FALSE(png.empty());
    Write(dir / "short.png", std::vector<char>(png.begin(), png.begin() + 20));
    Write(dir / "short.jpg", std::vector<char>(jpeg.begin(), jpeg.begin() + 100));
    Write(dir / "text.bmp", {'h', 'e', 'l', 'l', 'o'});
    Write(dir / "empty.png", {});
    for (const char* name : {"short.png", "short.jpg", "text.bmp", "empty.png", "absent.bmp"})
        EXPECT_FALSE(ReadImageSize(dir / name).has_value()) << name;
}

// A damaged picture is missing for validate exactly when the editor's decoder cannot show it: a
// PNG cut short or with its image data damaged shows nothing, a BMP or a JPEG cut short shows
// what it holds. Each variant is read by QImage, as the editor reads scenery images, and by
// ReadImageSize, as validate reads them; the two verdicts agree.
TEST(ImageSize, ADamagedPictureIsMissingWhenTheEditorCannotShowIt) {
    const fs::path dir = Dir();
    struct Variant {
        const char* name;
        std::function<std::vector<char>(std::vector<char>)> damage;
    };
    const Variant variants[] = {
        {"whole", [](std::vector<char> b) { return b; }},
        {"half",
         [](std::vector<char> b) {
             return std::vector<char>(b.begin(), b.begin() + b.size() / 2);
         }},
        {"the last 12 bytes cut",
         [](std::vector<char> b) { return std::vector<char>(b.begin(), b.end() - 12); }},
        {"the last byte cut",
         [](std::vector<char> b) { return std::vector<char>(b.begin(), b.end() - 1); }},
        {"a byte in the middle changed",
         [](std::vector<char> b) {
             b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x55);
             return b;
         }},
        {"the header alone",
         [](std::vector<char> b) { return std::vector<char>(b.begin(), b.begin() + 60); }},
    };
    int refused = 0;
    for (const char* format : {"PNG", "JPG", "BMP"}) {
        const std::vector<char> whole = Bytes(Written(dir, format, QSize(64, 48)));
        ASSERT_FALSE(whole.empty());
        for (const Variant& v : variants) {
            SCOPED_TRACE(std::string(format) + ", " + v.name);
            const fs::path file = dir / (std::string("damaged.") + format);
            Write(file, v.damage(whole));
            const bool shows = !QImage(QString::fromStdString(file.string())).isNull();
            EXPECT_EQ(ReadImageSize(file).has_value(), shows);
            refused += !shows;
        }
    }
    EXPECT_GE(refused, 3);  // the damage is real: some variants cannot be shown
}
