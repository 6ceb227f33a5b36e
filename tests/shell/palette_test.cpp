// SPDX-License-Identifier: GPL-3.0-or-later
// The side panel's tabs read under the desktop's palette, light or dark, in every tab style.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QToolButton>
#include <cmath>

#include "shell/pagecontrol.h"

namespace terramold::test {
namespace {

double Luminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a caption with what it is drawn on: the button is taken with its caption and
// without, and where they differ the caption's colour meets what lies behind it. Taken from the
// window, as a see-through button shows what lies under it.
double CaptionContrast(QToolButton* w) {
    const auto take = [w] {
        QApplication::processEvents();
        return w->window()->grab(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size())).toImage();
    };
    const QString caption = w->text();
    const QImage with = take();
    w->setText(QString());
    const QImage without = take();
    w->setText(caption);
    double best = 1;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            best = std::max(best, Contrast(with.pixel(x, y), without.pixel(x, y)));
    return best;
}

// The palettes desktops give: Fusion's own, a dark scheme with every role set (qt6ct's
// "darker"), and a dark one that sets only the main roles and keeps a white Light.
std::vector<std::pair<const char*, QPalette>> DesktopPalettes() {
    std::vector<std::pair<const char*, QPalette>> out;
    out.emplace_back("light", QApplication::palette());
    QPalette darker;
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::WindowText, QColor(0xff, 0xff, 0xff)},
        {QPalette::Button, QColor(0x42, 0x42, 0x45)},
        {QPalette::Light, QColor(0x97, 0x97, 0x97)},
        {QPalette::Midlight, QColor(0x5e, 0x5c, 0x5b)},
        {QPalette::Dark, QColor(0x30, 0x2f, 0x2e)},
        {QPalette::Mid, QColor(0x4a, 0x49, 0x47)},
        {QPalette::Text, QColor(0xff, 0xff, 0xff)},
        {QPalette::ButtonText, QColor(0xff, 0xff, 0xff)},
        {QPalette::Base, QColor(0x3d, 0x3d, 0x3d)},
        {QPalette::Window, QColor(0x22, 0x20, 0x20)},
        {QPalette::Shadow, QColor(0xe7, 0xe4, 0xe0)},
    };
    for (const auto& [role, colour] : roles) darker.setColor(role, colour);
    out.emplace_back("darker", darker);
    QPalette plain = QApplication::palette();
    plain.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    plain.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    plain.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    plain.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    plain.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    plain.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    plain.setColor(QPalette::Light, QColor(0xFF, 0xFF, 0xFF));
    plain.setColor(QPalette::Midlight, QColor(0xE0, 0xE0, 0xE0));
    out.emplace_back("dark, white Light", plain);
    return out;
}

TEST(Palette, EveryTabCaptionReadsInEveryStyle) {
    const QPalette before = QApplication::palette();
    for (const auto& [name, palette] : DesktopPalettes()) {
        // The desktop's palette is the application's, which style sheets draw with.
        QApplication::setPalette(palette);
        for (int style : {PageControl::Tabs, PageControl::Buttons, PageControl::FlatButtons}) {
            QWidget panel;
            panel.setAutoFillBackground(true);
            auto* tabs = new PageControl(&panel);
            for (const char* caption : {"Polygons", "Scenery", "Waypoints", "Map"})
                tabs->addTab(new QLabel(QStringLiteral("page"), tabs),
                             QString::fromLatin1(caption));
            tabs->setTabStyle(style);
            tabs->setGeometry(0, 0, 175, 200);
            panel.resize(175, 200);
            panel.show();
            for (int chosen : {0, 2}) {
                tabs->setCurrentIndex(chosen);
                QApplication::processEvents();
                for (int t = 0; t < tabs->count(); ++t) {
                    // 4.5 is what readable body text asks (WCAG AA).
                    EXPECT_GE(CaptionContrast(tabs->tabButton(t)), 4.5)
                        << name << ", style " << style << ", tab " << t
                        << (t == chosen ? " (chosen)" : "");
                }
            }
        }
    }
    QApplication::setPalette(before);
}

}  // namespace
}  // namespace terramold::test
