// SPDX-License-Identifier: GPL-3.0-or-later
#include "teaching/pictures/program_icon.h"

#include "teaching/pictures/picture_kit.h"

#include <QPainter>
#include <QPainterPath>

namespace Art {

QImage DrawProgramIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 256 x 256 plan and scaled to the size.
    p.scale(size / 256.0, size / 256.0);

    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    p.setClipPath(tile);
    p.fillRect(QRectF(0, 0, 256, 256), Ink::Verge);

    // The main road across the lower half, the minor road coming down from the top.
    const QRectF main(0, 132, 256, 74);
    const QRectF minor(92, 0, 62, 134);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink::Asphalt);
    p.drawRect(main);
    p.drawRect(minor);
    p.setPen(QPen(Ink::Marking, 4));
    p.drawLine(QPointF(0, 137), QPointF(90, 137));
    p.drawLine(QPointF(156, 137), QPointF(256, 137));
    p.drawLine(QPointF(0, 201), QPointF(256, 201));
    QPen dash(Ink::Marking, 4);
    dash.setDashPattern({4, 3});
    p.setPen(dash);
    p.drawLine(QPointF(0, 169), QPointF(256, 169));
    QPen giveWay(Ink::Marking, 6);
    giveWay.setDashPattern({1.2, 0.8});
    p.setPen(giveWay);
    p.drawLine(QPointF(96, 127), QPointF(150, 127));

    // The waiting minor-road car, a passing main-road car, and the give-way sign.
    DrawCar(p, QPointF(123, 92), 90, Ink::MinorRoad, 62, 30);
    DrawCar(p, QPointF(196, 186), 0, Ink::MainRoad, 66, 30);
    DrawGiveWaySign(p, QPointF(190, 34), 44);
    p.setClipping(false);

    p.setPen(QPen(Ink::AsphaltEdge, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tile);
    p.end();
    return image;
}

} // namespace Art
