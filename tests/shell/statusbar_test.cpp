// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar as the window draws it, at the base size (ctest runs these at scale 1.5 and 2
// too): the mode text and the map point under the pointer both whole, while a polygon is drawn
// far from the origin, when its texts are longest.
#include <QImage>

#include "mousefixture.h"

namespace terramold::test {
namespace {

class StatusBar : public MouseFixture {
  protected:
    // The columns of `area` (in the window) where something darker than the bar is drawn, in
    // device pixels of the window's picture `shot`.
    static std::pair<int, int> Ink(const QImage& shot, QRect area, QColor background) {
        const qreal ratio = shot.devicePixelRatio();
        const QRect r(QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
                      QPoint(qRound((area.right() + 1) * ratio) - 1,
                             qRound((area.bottom() + 1) * ratio) - 1));
        int first = -1, last = -1;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const QColor c = shot.pixelColor(x, y);
                if (std::abs(c.lightness() - background.lightness()) > 60) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
            }
        return {first - r.left(), last - r.left()};
    }
};

TEST_F(StatusBar, TheModeTextAndTheMapPointAreWholeInTheBaseWindow) {
    ASSERT_EQ(Form->size(), QSize(819, 556));
    // Far out, where the point's text is long.
    Ed().Camera().CameraX = -8000;
    Ed().Camera().CameraY = -7000;
    LeftClick(-8100, -7050, Qt::ControlModifier);
    LeftClick(-8000, -7050);
    MoveTo(-8123, -7101);
    ASSERT_EQ(Ed().Edit.DrawnVertexCount, 2);
    Form->ShowControls();
    QLabel* mode = Form->Label1;
    QLabel* point = Form->CursorLabel;
    ASSERT_TRUE(point->isVisible());
    EXPECT_EQ(Text(mode), "- Making Polygon: Vertice 2");
    EXPECT_EQ(Text(point), "-8123, -7101  100%");
    // Both inside the bar and the bar inside the window, apart from each other and the buttons.
    const QRect bar = Form->Panel4->geometry();
    EXPECT_TRUE(Form->rect().contains(bar));
    const QRect modeArea(mode->mapTo(Form, QPoint(0, 0)), mode->size());
    const QRect pointArea(point->mapTo(Form, QPoint(0, 0)), point->size());
    const QRect wire(Form->SpeedButton1->mapTo(Form, QPoint(0, 0)), Form->SpeedButton1->size());
    EXPECT_TRUE(bar.contains(modeArea));
    EXPECT_TRUE(bar.contains(pointArea));
    EXPECT_FALSE(modeArea.intersects(pointArea));
    EXPECT_FALSE(pointArea.intersects(wire));
    EXPECT_LE(mode->fontMetrics().horizontalAdvance(mode->text()), mode->width());
    EXPECT_LE(point->fontMetrics().horizontalAdvance(point->text()), point->width());

    // As drawn: each text starts inside its room and ends before its room does.
    const QImage shot = Form->grab().toImage();
    const QColor background = Form->Panel4->palette().color(QPalette::Window);
    const qreal ratio = shot.devicePixelRatio();
    for (QLabel* label : {mode, point}) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QRect area(label->mapTo(Form, QPoint(0, 0)), label->size());
        const auto [first, last] = Ink(shot, area, background);
        ASSERT_GE(first, 0) << "nothing drawn";
        EXPECT_LT(last, qRound(area.width() * ratio) - 1) << "the text runs to the room's end";
        // The whole text's width is drawn, not a part of it.
        EXPECT_GE(last - first + 2,
                  qRound(label->fontMetrics().horizontalAdvance(label->text()) * ratio * 0.9));
    }
    // The second row whole too.
    for (QWidget* w :
         {static_cast<QWidget*>(Form->ZoomButton), static_cast<QWidget*>(Form->Button13),
          static_cast<QWidget*>(Form->CheckBox1), static_cast<QWidget*>(Form->ZoomBox)})
        EXPECT_TRUE(bar.contains(QRect(w->mapTo(Form, QPoint(0, 0)), w->size())))
            << w->objectName().toStdString();
}

}  // namespace
}  // namespace terramold::test
