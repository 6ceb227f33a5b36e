// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/toolicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace terramold {

QIcon MakeToolIcon(ToolIcon icon) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(40, 40, 40), 1);
    p.setPen(outline);
    switch (icon) {
        case ToolIcon::Open:  // a folder
            p.setBrush(QColor(240, 200, 80));
            p.drawRect(QRectF(1.5, 4.5, 13, 9));
            p.drawRect(QRectF(1.5, 2.5, 5, 2));
            break;
        case ToolIcon::Save:  // a disk
            p.setBrush(QColor(70, 110, 190));
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5, 1.5, 7, 5));
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(QRectF(3.5, 9.5, 9, 5));
            break;
        case ToolIcon::New: {  // a page with a folded corner
            QPainterPath page;
            page.moveTo(3.5, 1.5);
            page.lineTo(10.5, 1.5);
            page.lineTo(13.5, 4.5);
            page.lineTo(13.5, 14.5);
            page.lineTo(3.5, 14.5);
            page.closeSubpath();
            p.setBrush(Qt::white);
            p.drawPath(page);
            p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
            p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
            break;
        }
        case ToolIcon::Texture:  // a checker of two greens
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    p.fillRect(2 + x * 3, 2 + y * 3, 3, 3,
                               (x + y) % 2 ? QColor(90, 160, 60) : QColor(200, 230, 120));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(1.5, 1.5, 12, 12));
            break;
        case ToolIcon::Compile:  // a grid of sectors with one triangle
            p.setBrush(QColor(230, 230, 230));
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            p.drawLine(QPointF(6, 1.5), QPointF(6, 14.5));
            p.drawLine(QPointF(10, 1.5), QPointF(10, 14.5));
            p.drawLine(QPointF(1.5, 6), QPointF(14.5, 6));
            p.drawLine(QPointF(1.5, 10), QPointF(14.5, 10));
            p.setBrush(QColor(200, 60, 40));
            p.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(8, 3), QPointF(13, 12)}));
            break;
        case ToolIcon::Undo: {  // an arrow turning back
            QPen pen(QColor(40, 90, 170), 2);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(3, 4, 10, 9), 90 * 16, -240 * 16);
            p.setBrush(QColor(40, 90, 170));
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF({QPointF(2, 3), QPointF(8, 2), QPointF(6, 8)}));
            break;
        }
        case ToolIcon::Help:  // a question mark in a circle
            p.setBrush(QColor(60, 130, 210));
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            p.setPen(Qt::white);
            {
                QFont f = p.font();
                f.setBold(true);
                f.setPixelSize(11);
                p.setFont(f);
            }
            p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
            break;
        case ToolIcon::Problems:  // a warning triangle
            p.setBrush(QColor(230, 170, 30));
            p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 14), QPointF(1.5, 14)}));
            p.setPen(QPen(Qt::black, 1.6));
            p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
            p.drawPoint(QPointF(8, 12));
            break;
        case ToolIcon::ProblemsNone:  // a check mark
            p.setPen(QPen(QColor(40, 150, 60), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
            break;
        case ToolIcon::ProblemsError:  // a red disc with a cross
            p.setBrush(QColor(210, 50, 40));
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
            p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
            break;
        case ToolIcon::ProblemsNote:  // an "i" in a blue disc
            p.setBrush(QColor(60, 130, 210));
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(QPointF(8, 7), QPointF(8, 12));
            p.drawPoint(QPointF(8, 4.5));
            break;
        case ToolIcon::History:  // lines of a list with the current one marked
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            p.setPen(QPen(QColor(90, 90, 90), 1));
            for (double y : {4.5, 7.5, 10.5}) p.drawLine(QPointF(4, y), QPointF(12, y));
            p.fillRect(QRectF(3, 6.5, 10, 2.5), QColor(40, 90, 170));
            break;
        case ToolIcon::Options: {  // a cog
            p.setBrush(QColor(150, 150, 150));
            QPainterPath cog;
            for (int i = 0; i < 8; ++i) {
                p.save();
                p.translate(8, 8);
                p.rotate(i * 45);
                p.drawRect(QRectF(-1.5, -7.5, 3, 4));
                p.restore();
            }
            p.drawEllipse(QRectF(3, 3, 10, 10));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(6, 6, 4, 4));
            break;
        }
    }
    return QIcon(pm);
}

}  // namespace terramold
