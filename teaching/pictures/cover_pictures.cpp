// SPDX-License-Identifier: GPL-3.0-or-later
#include "teaching/pictures/cover_pictures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace Art {

namespace {

const QColor Leaf{128, 164, 112};
const QColor LeafDark{104, 140, 98};
// Both pictures pick their cars by fixed index, so reordering these entries recolours the streams.
const QColor Cars[] = {{125, 156, 192}, {217, 184, 108}, {160, 160, 166},
                       {143, 175, 138}, {176, 130, 160}, {201, 139, 107}};

// A T junction seen from above: the main road across the picture at mainTop..mainBottom, the
// minor road coming down from the top edge at minorLeft..minorRight, fading in from white.
struct Junction {
    qreal width;
    qreal mainTop, mainBottom;
    qreal minorLeft, minorRight;
    // May be negative: the road then enters the picture already partly opaque.
    qreal fadeFrom; // the minor road fades in from the background above this height
};

// Paints the solid main road first, then the fading minor road over it, then the markings. Callers
// derive their lane positions from the same Junction, so cars follow the road when it moves.
void DrawJunction(QPainter& p, const Junction& j) {
    const qreal fillet = 10;
    p.save();
    p.setPen(Qt::NoPen);
    QPainterPath road;
    // Runs 2 px past both sides, so the antialiased ends fall outside the picture.
    road.addRect(QRectF(-2, j.mainTop, j.width + 4, j.mainBottom - j.mainTop));
    QPainterPath corners;
    // Each kerb is a fillet-sized square minus a circle centred on its outer upper corner, which
    // leaves a concave wedge between the roads. With minorLeft 292 and mainTop 124 the left square
    // starts at (282, 114), and its circle touches the main road at (282, 124) and the minor road
    // at (292, 114). The extra 1 px of height overlaps the main road so that the union has no
    // seam.
    corners.addRect(QRectF(j.minorLeft - fillet, j.mainTop - fillet, fillet, fillet + 1));
    corners.addRect(QRectF(j.minorRight, j.mainTop - fillet, fillet, fillet + 1));
    QPainterPath bites;
    bites.addEllipse(QPointF(j.minorLeft - fillet, j.mainTop - fillet), fillet, fillet);
    bites.addEllipse(QPointF(j.minorRight + fillet, j.mainTop - fillet), fillet, fillet);
    road = road.united(corners.subtracted(bites));
    p.setBrush(Ink::Asphalt);
    p.drawPath(road);
    QLinearGradient fade(0, j.fadeFrom, 0, j.fadeFrom + 46);
    // The same colour with zero alpha, so only the opacity changes along the 46 px of the fade.
    QColor clear = Ink::Asphalt;
    clear.setAlpha(0);
    fade.setColorAt(0, clear);
    fade.setColorAt(1, Ink::Asphalt);
    p.setBrush(fade);
    // Still without a pen, and 1 px into the main road, so no light line shows where the two fills
    // meet.
    p.drawRect(
        QRectF(j.minorLeft, j.fadeFrom, j.minorRight - j.minorLeft, j.mainTop - j.fadeFrom + 1));

    const qreal centre = (j.mainTop + j.mainBottom) / 2;
    const qreal minorCentre = (j.minorLeft + j.minorRight) / 2;
    p.setPen(QPen(Ink::Marking, 2));
    // The upper edge line breaks 2 px outside the kerbs, at x = 280 for a minor road starting at
    // 292. The lower one runs through, as no road joins there.
    p.drawLine(QPointF(0, j.mainTop + 3), QPointF(j.minorLeft - fillet - 2, j.mainTop + 3));
    p.drawLine(QPointF(j.minorRight + fillet + 2, j.mainTop + 3), QPointF(j.width, j.mainTop + 3));
    p.drawLine(QPointF(0, j.mainBottom - 3), QPointF(j.width, j.mainBottom - 3));
    QPen dash(Ink::Marking, 2);
    // Dash patterns count in pen widths: 6 and 4 at width 2 are 12 px and 8 px, before the default
    // square caps lengthen each dash.
    dash.setDashPattern({6, 4});
    p.setPen(dash);
    p.drawLine(QPointF(0, centre), QPointF(j.width, centre));
    QPen minorDash(QColor(252, 252, 250, 200), 2);
    minorDash.setDashPattern({5, 4});
    p.setPen(minorDash);
    // Starts 30 px into the fade, where the asphalt is about 65 % opaque (30 / 46), and stops
    // short of the give-way line.
    p.drawLine(QPointF(minorCentre, j.fadeFrom + 30), QPointF(minorCentre, j.mainTop - 12));
    QPen giveWay(Ink::Marking, 3);
    giveWay.setDashPattern({1.2, 0.8});
    p.setPen(giveWay);
    // Covers only the left half of the minor road, the lane that leads down to the main road.
    p.drawLine(QPointF(j.minorLeft + 2, j.mainTop - 4), QPointF(minorCentre, j.mainTop - 4));
    p.restore();
}

// The gradient spans exactly the height of r, so a fill placed directly below in the bottom colour
// continues without a step.
void Shade(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// A roof seen from above: two slopes and a ridge.
void DrawRoof(QPainter& p, const QRectF& r, const QColor& tile) {
    p.save();
    p.setPen(Qt::NoPen);
    // The shadow goes first; the roof then hides all of it but a 2 px strip at the right and
    // bottom.
    p.setBrush(QColor(40, 45, 50, 40));
    p.drawRect(r.translated(2, 2));
    p.setBrush(tile);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() / 2));
    // The lower slope is darker, as if lit from the top of the picture.
    p.setBrush(tile.darker(115));
    p.drawRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2));
    p.setPen(QPen(tile.darker(135), 1));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.restore();
}

} // namespace

// Paints from back to front: verge, junction, scenery, cars, text. Later steps cover earlier ones,
// so their order matters. Drawing text needs a running QGuiApplication.
QImage DrawTitlePicture(Language language) {
    QImage image(TitlePictureWidth, TitlePictureHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so this must precede all drawing; the rows above the
    // gradient keep this white.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // White at the top, where the picture meets the panel, turning to a pale verge.
    Shade(p, QRectF(0, 60, 410, 62), Qt::white, Ink::Verge);
    // Takes over where the gradient ends and reaches the bottom edge, 122 + 79 = 201. These
    // literals must follow the picture size constants if those change.
    p.fillRect(QRectF(0, 122, 410, 79), Ink::Verge);
    const Junction j{410, 124, 162, 292, 326, 2};
    DrawJunction(p, j);

    // Scenery: a few trees and roofs on the verges.
    DrawRoof(p, QRectF(350, 78, 40, 26), QColor(196, 150, 126));
    DrawTree(p, QPointF(372, 58), 11, Leaf);
    DrawTree(p, QPointF(346, 108), 7, LeafDark);
    DrawRoof(p, QRectF(40, 174, 46, 24), QColor(188, 160, 132));
    DrawTree(p, QPointF(22, 182), 10, Leaf);
    DrawTree(p, QPointF(112, 184), 9, LeafDark);
    DrawTree(p, QPointF(214, 180), 11, Leaf);
    DrawTree(p, QPointF(240, 188), 7, LeafDark);
    DrawRoof(p, QRectF(300, 172, 54, 26), QColor(172, 150, 140));
    DrawTree(p, QPointF(388, 184), 10, LeafDark);

    // Main-road stream and the queue on the minor road.
    const qreal west = (j.mainTop + j.mainBottom) / 2 - 9.5;
    // A quarter of the road's height from its centre is the middle of a lane: the road is 38 px
    // high, so 9.5 px, giving 133.5 for west and 152.5 for east. A change of road height needs a
    // new offset.
    const qreal east = (j.mainTop + j.mainBottom) / 2 + 9.5;
    DrawCar(p, QPointF(60, east), 0, Cars[0], 28, 13);
    DrawCar(p, QPointF(196, east), 0, Cars[1], 28, 13);
    DrawCar(p, QPointF(378, east), 0, Cars[2], 28, 13);
    DrawCar(p, QPointF(120, west), 180, Cars[3], 28, 13);
    DrawCar(p, QPointF(238, west), 180, Cars[4], 28, 13);
    // The same quarter rule across the 34 px minor road: 309 - 8.5 = 300.5.
    const qreal south = (j.minorLeft + j.minorRight) / 2 - 8.5;
    DrawCar(p, QPointF(south, 104), 90, Ink::MinorRoad.lighter(135), 26, 12);
    DrawCar(p, QPointF(south, 74), 90, Ink::MinorRoad.lighter(135), 26, 12);
    DrawCar(p, QPointF(south, 44), 90, Ink::MinorRoad.lighter(150), 26, 12);
    DrawGiveWaySign(p, QPointF(j.minorLeft - 20, 96), 13);

    // Name and subtitle on the white part, left of the minor road.
    p.setPen(Ink::Navy);
    p.setFont(Sans(34, true));
    // With a point, drawText takes y as the baseline, not the top of the text.
    p.drawText(QPointF(20, 48), QStringLiteral("Kalvoren"));
    p.setPen(Ink::Maroon);
    p.setFont(Sans(13, false, true));
    p.drawText(QPointF(22, 70), language == Language::Hungarian
                                    ? QStringLiteral("Közúti forgalomszimuláció")
                                    : QStringLiteral("Road traffic simulation"));
    p.setPen(QPen(QColor(0, 0, 128, 70), 1));
    p.drawLine(QPointF(22, 80), QPointF(250, 80));
    return image;
}

// Draws the banner over plain paper, then the text block beneath it. The vertical positions are
// fixed numbers, so a change of banner height does not move the text.
QImage DrawAboutPicture(Language language) {
    const bool hu = language == Language::Hungarian;
    QImage image = PlainPaper(AboutPictureWidth, AboutPictureHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The banner: the junction motif on a pale verge.
    const qreal bannerBottom = 172;
    Shade(p, QRectF(0, 0, 570, bannerBottom), QColor(232, 238, 224), Ink::Verge);
    // With the fade starting at -30 the minor road is already about 65 % opaque at the top edge
    // and solid from y = 16.
    const Junction j{570, 108, 146, 430, 466, -30};
    DrawJunction(p, j);
    DrawRoof(p, QRectF(488, 36, 54, 34), QColor(196, 150, 126));
    DrawTree(p, QPointF(520, 92), 9, LeafDark);
    DrawTree(p, QPointF(494, 20), 12, Leaf);
    DrawTree(p, QPointF(404, 30), 10, Leaf);
    DrawTree(p, QPointF(396, 80), 8, LeafDark);
    DrawTree(p, QPointF(40, 162), 11, Leaf);
    DrawTree(p, QPointF(150, 160), 9, LeafDark);
    DrawRoof(p, QRectF(250, 152, 60, 26), QColor(180, 158, 138));
    DrawTree(p, QPointF(360, 164), 10, Leaf);
    DrawTree(p, QPointF(548, 162), 9, LeafDark);
    const qreal west = (j.mainTop + j.mainBottom) / 2 - 9.5;
    const qreal east = (j.mainTop + j.mainBottom) / 2 + 9.5;
    DrawCar(p, QPointF(48, east), 0, Cars[0], 30, 14);
    DrawCar(p, QPointF(210, east), 0, Cars[1], 30, 14);
    DrawCar(p, QPointF(520, east), 0, Cars[2], 30, 14);
    DrawCar(p, QPointF(118, west), 180, Cars[3], 30, 14);
    DrawCar(p, QPointF(310, west), 180, Cars[4], 30, 14);
    // The minor road is 36 px wide here, so the quarter is 9 and the lane centre 439.
    const qreal south = (j.minorLeft + j.minorRight) / 2 - 9;
    // Queues upwards from the junction at y = 88, 56 and 24, each car lighter than the one before:
    // 135, 143, 151.
    for (int k = 0; k < 3; ++k)
        DrawCar(p, QPointF(south, 88 - 32 * k), 90, Ink::MinorRoad.lighter(135 + 8 * k), 28, 13);
    DrawGiveWaySign(p, QPointF(j.minorLeft - 20, 78), 14);

    // The name on the banner, left of the minor road.
    p.setPen(Ink::Navy);
    p.setFont(Sans(38, true));
    p.drawText(QPointF(28, 62), QStringLiteral("Kalvoren"));
    p.setPen(Ink::Maroon);
    p.setFont(Sans(14, false, true));
    p.drawText(QPointF(31, 86), hu ? QStringLiteral("Közúti forgalomszimuláció")
                                   : QStringLiteral("Road traffic simulation"));
    p.setPen(QPen(QColor(150, 160, 140), 1));
    // The half pixel centres the 1 px pen on a single pixel row, which keeps the antialiased line
    // sharp.
    p.drawLine(QPointF(0, bannerBottom + 0.5), QPointF(570, bannerBottom + 0.5));

    // The description, the version and the department.
    p.setPen(Ink::Slate);
    p.setFont(Sans(15));
    const QString text =
        hu ? QStringLiteral("Oktatóprogram a jelzőlámpa nélküli csomópontok "
                            "forgalomlebonyolódásának vizsgálatához")
           : QStringLiteral("A teaching program for the analysis of traffic at unsignalised "
                            "junctions");
    // Wraps within 510 px; a longer text or translation must still fit the 62 px of height.
    p.drawText(QRectF(30, 194, 510, 62), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);

    p.setPen(Ink::Navy);
    p.setFont(Sans(13, true));
    // The brackets are needed because + binds tighter than ?:, and without them the Hungarian text
    // would lose the number. KALVOREN_VERSION must expand to a string literal for QStringLiteral.
    p.drawText(QPointF(30, 288), (hu ? QStringLiteral("Verzió ") : QStringLiteral("Version ")) +
                                     QStringLiteral(KALVOREN_VERSION));
    p.setPen(QPen(QColor(190, 186, 176), 1));
    p.drawLine(QPointF(30, 308.5), QPointF(540, 308.5));
    p.setPen(Ink::Maroon);
    p.setFont(Sans(14, true, true));
    p.drawText(QPointF(30, 334), hu ? QStringLiteral("Közlekedéstechnikai Tanszék")
                                    : QStringLiteral("Department of Transport Technology"));

    // A small give-way sign closes the text block on the right.
    DrawGiveWaySign(p, QPointF(524, 270), 22);
    return image;
}

} // namespace Art
