// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing helpers shared by the generated artwork: a fixed random sequence, tileable noise, and
// the step that turns a painted picture into an image with pure green as its transparent colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <cstdint>
#include <string>
#include <vector>

namespace terramold::art {

inline constexpr QRgb KeyGreen = 0xFF00FF00;

// The same numbers on every machine and every run: the artwork must not change from build to
// build.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    uint64_t Next();
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hi) { return lo + static_cast<int>(Unit() * (hi - lo + 1)); }

  private:
    uint64_t state_;
};

// A painting surface: transparent, antialiased.
QImage NewCanvas(int w, int h);
void BeginPainter(QPainter& p, QImage& img);

// Pixels at least half covered become opaque in their own colour, the rest pure green. No
// painted pixel may be pure green by chance, or it would vanish.
QImage KeyOnGreen(const QImage& painted);

// Value noise that repeats every `period` cells across and down; 0..1.
class TileNoise {
  public:
    TileNoise(int period, uint64_t seed);
    double At(double x, double y) const;  // x, y in cells
    int Period() const { return period_; }

  private:
    int period_;
    std::vector<double> values_;
};

// Octaves of noise summed at u, v (0..1 over one tile); each octave repeats once per tile, so
// the sum tiles seamlessly. 0..1.
double Fractal(const std::vector<TileNoise>& octaves, double u, double v);
std::vector<TileNoise> MakeOctaves(int basePeriod, int count, uint64_t seed);

QColor Mix(const QColor& a, const QColor& b, double t);
QColor Shade(const QColor& c, double factor);  // factor < 1 darker, > 1 lighter

// A filled shape with a darker outline and a highlight towards the upper left: what makes a
// small sprite readable on any background.
void FillOutlined(QPainter& p, const QPainterPath& path, const QColor& fill, double outline = 1.5);
void FillShaded(QPainter& p, const QPainterPath& path, const QColor& fill, QPointF from, QPointF to,
                double outline = 1.5);

// An irregular closed blob around a centre (rocks, bushes).
QPainterPath Blob(QPointF centre, double rx, double ry, int points, double jag, Rng& rng);

struct NamedImage {
    std::string Name;  // file name as the game folder holds it
    QImage Image;
};

// A tiny blocky font for numbers and letters on icons; no system font is involved, so the icons
// are the same on every machine. `cell` is the size of one font pixel.
void DrawPixelText(QPainter& p, const char* text, QPointF topLeft, double cell, const QColor& c);

}  // namespace terramold::art
