// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/textures.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <system_error>

#include "document/gamefolders.h"
#include "document/safefile.h"
#include "platform/files.h"

namespace terramold {

namespace fs = std::filesystem;

Image32 ImageFromQImage(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Image32 out(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(argb.constScanLine(y));
        std::copy(line, line + argb.width(),
                  out.Pixels.begin() + static_cast<ptrdiff_t>(y) * argb.width());
    }
    return out;
}

std::optional<Image32> DecodeImageFile(const fs::path& file) {
    std::error_code ec;
    // A pipe or a device (CON.bmp on Windows) would block the read.
    if (!fs::is_regular_file(EntryStatus(file, true, ec))) return std::nullopt;
    QImageReader reader(QString::fromStdString(PathToUtf8(file)));
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return std::nullopt;
    return ImageFromQImage(image);
}

void ApplyColorKey(Image32& image, uint32_t key) {
    if (key == 0) return;
    for (uint32_t& p : image.Pixels)
        if (p == key) p = 0;
}

fs::path ResolveNoCase(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(file, ec)) return AsNamedOnDisk(file);
    auto found = FindFileNoCase(file.parent_path(), PathToUtf8(file.filename()));
    return found ? *found : file;
}

namespace {

TexturePtr LoadKeyed(GraphicsDevice& device, const fs::path& file, uint32_t colorKey) {
    auto image = DecodeImageFile(ResolveNoCase(file));
    if (!image) return nullptr;
    ApplyColorKey(*image, colorKey);
    return device.CreateTexture(*image);
}

}  // namespace

TexturePtr CreateTextureFromFile(GraphicsDevice& device, const fs::path& file) {
    return LoadKeyed(device, file, 0);
}

void LoadTextureEx(GraphicsDevice& device, const fs::path& file, uint32_t colorKey,
                   TexturePtr& target) {
    target.reset();
    target = LoadKeyed(device, file, colorKey);
}

bool xLoadTexture(GraphicsDevice& device, const fs::path& file, uint32_t colorKey,
                  TexturePtr& slot) {
    TexturePtr temporary;
    LoadTextureEx(device, file, colorKey, temporary);
    slot = std::move(temporary);
    return slot != nullptr;
}

}  // namespace terramold
