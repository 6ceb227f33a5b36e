// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's own icons for the desktop: the application's (a hill of coloured triangles on a
// sky, the way a Korvan map is built) and the map files' (the same hill on a page). Each is one
// list of shapes, drawn as PNG pictures in the sizes a desktop looks for and written as SVG for
// the scalable ones, so the two never differ.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <filesystem>
#include <string>
#include <vector>

namespace terramold::art {

// One shape of an icon, in units of a 64 x 64 box: filled (flat, or a vertical gradient from
// GradientTop at y = GradientFrom to Fill at y = GradientTo) and then outlined.
struct IconLayer {
    QPainterPath Path;
    QColor Fill;         // invalid: not filled
    QColor GradientTop;  // valid: the fill is a gradient from this colour to Fill
    double GradientFrom = 0, GradientTo = 64;
    QColor Stroke;  // invalid: not outlined
    double StrokeWidth = 0;
};

enum class IconKind { Application, MapFile, PolymapFile };

std::vector<IconLayer> IconLayers(IconKind kind);
QImage DrawIcon(const std::vector<IconLayer>& layers, int size);
std::string IconSvg(const std::vector<IconLayer>& layers);

QImage AppIcon(int size);

// Writes the icons as an icon theme lays them out: DIR/hicolor/NxN/apps/terramold.png,
// DIR/hicolor/NxN/mimetypes/application-x-korvan-map.png (and -polymap), and the same as .svg
// under DIR/hicolor/scalable/.
bool SaveAppIcons(const std::filesystem::path& dir, std::string& error);

// Writes the application's icon as a Windows icon file, in the sizes Explorer and the task bar
// show, for the executables' resources.
bool SaveWindowsIcon(const std::filesystem::path& file, std::string& error);

}  // namespace terramold::art
