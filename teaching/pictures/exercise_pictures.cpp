// SPDX-License-Identifier: GPL-3.0-or-later
#include "teaching/pictures/exercise_pictures.h"

#include "teaching/pictures/picture_kit.h"

#include <QPainter>
#include <QPainterPath>

namespace Art {

namespace {

// The junction, in window coordinates. The main road runs along the bottom band below all
// grids; the minor road comes down the free strip between the main-road and the minor-road
// data grids and meets it in a T.
constexpr qreal MainTop = 662;
constexpr qreal MainBottom = 714;
constexpr qreal MinorLeft = 292;
constexpr qreal MinorRight = 336;
constexpr qreal Fillet = 12;
constexpr qreal WestLane = (MainTop + MainBottom) / 2 - 13;    // westbound, upper lane
constexpr qreal EastLane = (MainTop + MainBottom) / 2 + 13;    // eastbound, lower lane
constexpr qreal SouthLane = (MinorLeft + MinorRight) / 2 - 11; // towards the main road
constexpr qreal NorthLane = (MinorLeft + MinorRight) / 2 + 11;

const QColor CarColours[] = {{125, 156, 192}, {201, 139, 107}, {217, 184, 108},
                             {143, 175, 138}, {160, 160, 166}, {176, 130, 160}};

void DrawRoads(QPainter& p) {
    p.save();
    p.setPen(Qt::NoPen);
    // Verges: a soft strip above the main road, grass below it.
    QLinearGradient above(0, 657, 0, MainTop);
    above.setColorAt(0, Ink::Paper);
    above.setColorAt(1, Ink::Verge);
    p.setBrush(above);
    p.drawRect(QRectF(-1, 657, 1025, MainTop - 657));
    p.setBrush(Ink::Verge);
    p.drawRect(QRectF(-1, MainBottom, 1025, 767 - MainBottom));
    QLinearGradient side(MinorLeft - 5, 0, MinorLeft, 0);
    side.setColorAt(0, Ink::Paper);
    side.setColorAt(1, Ink::Verge);
    p.setBrush(side);
    p.drawRect(QRectF(MinorLeft - 5, 146, 5, MainTop - 146));
    QLinearGradient side2(MinorRight + 5, 0, MinorRight, 0);
    side2.setColorAt(0, Ink::Paper);
    side2.setColorAt(1, Ink::Verge);
    p.setBrush(side2);
    p.drawRect(QRectF(MinorRight, 146, 5, MainTop - 146));

    // Asphalt of both roads with rounded kerbs where they meet.
    QPainterPath road;
    road.addRect(QRectF(-3, MainTop, 1029, MainBottom - MainTop));
    road.addRect(QRectF(MinorLeft, 140, MinorRight - MinorLeft, MainTop - 140 + 1));
    QPainterPath corners;
    corners.addRect(QRectF(MinorLeft - Fillet, MainTop - Fillet, Fillet, Fillet + 1));
    corners.addRect(QRectF(MinorRight, MainTop - Fillet, Fillet, Fillet + 1));
    QPainterPath bites;
    bites.addEllipse(QPointF(MinorLeft - Fillet, MainTop - Fillet), Fillet, Fillet);
    bites.addEllipse(QPointF(MinorRight + Fillet, MainTop - Fillet), Fillet, Fillet);
    road = road.united(corners.subtracted(bites));
    p.setBrush(Ink::Asphalt);
    p.drawPath(road);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Ink::AsphaltEdge, 1));
    p.drawPath(road);

    // Markings: edge lines and dashed centre line of the main road, broken where the minor
    // road joins; dashed centre line of the minor road; the give-way line.
    p.setPen(QPen(Ink::Marking, 2));
    p.drawLine(QPointF(-1, MainTop + 3), QPointF(MinorLeft - Fillet - 2, MainTop + 3));
    p.drawLine(QPointF(MinorRight + Fillet + 2, MainTop + 3), QPointF(1024, MainTop + 3));
    p.drawLine(QPointF(-1, MainBottom - 3), QPointF(1024, MainBottom - 3));
    QPen dash(Ink::Marking, 2);
    dash.setDashPattern({7, 5});
    p.setPen(dash);
    p.drawLine(QPointF(-1, (MainTop + MainBottom) / 2), QPointF(1024, (MainTop + MainBottom) / 2));
    p.drawLine(QPointF((MinorLeft + MinorRight) / 2, 146),
               QPointF((MinorLeft + MinorRight) / 2, MainTop - 14));
    QPen giveWay(Ink::Marking, 3);
    giveWay.setDashPattern({1.2, 0.8});
    p.setPen(giveWay);
    p.drawLine(QPointF(MinorLeft + 2, MainTop - 4),
               QPointF((MinorLeft + MinorRight) / 2, MainTop - 4));
    p.restore();

    DrawGiveWaySign(p, QPointF(MinorLeft - Fillet - 10, 639), 15);
}

void DrawTraffic(QPainter& p, int kind) {
    // Main-road stream: a gap opens in front of the junction for the queue.
    const qreal east[] = {40, 132, 470, 612, 830, 968};
    const qreal west[] = {90, 545, 690, 880, 990};
    int colour = 0;
    for (qreal x : east)
        DrawCar(p, QPointF(x, EastLane), 0, CarColours[colour++ % 6]);
    for (qreal x : west)
        DrawCar(p, QPointF(x, WestLane), 180, CarColours[(colour += 2) % 6]);

    // The queue at the give-way line and a car leaving northwards.
    const QColor minor = Ink::MinorRoad.lighter(135);
    const qreal queue[] = {636, 599, 562};
    for (qreal y : queue)
        DrawCar(p, QPointF(SouthLane, y), 90, minor, 30, 14);
    DrawCar(p, QPointF(SouthLane, 468), 90, minor, 30, 14);
    DrawCar(p, QPointF(NorthLane, 300), -90, CarColours[3], 30, 14);
    if (kind != 1) {
        // The head of the queue turning right into the gap of the main road.
        DrawCar(p, QPointF(MinorLeft - 6, WestLane + 2), 155, minor, 30, 14);
    }
}

// A faint card that groups one diagram.
void DrawCard(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(QPen(QColor(190, 186, 176), 1));
    p.setBrush(QColor(250, 249, 245));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.restore();
}

void DrawAxis(QPainter& p, qreal x0, qreal x1, qreal y) {
    p.save();
    p.setPen(QPen(Ink::Slate, 1.3));
    p.drawLine(QPointF(x0, y), QPointF(x1 - 4, y));
    DrawArrowHead(p, QPointF(x1, y), 0, 8, Ink::Slate);
    p.restore();
    DrawFormula(p, QPointF(x1 - 2, y - 7), QStringLiteral("t"), 13, Ink::Slate, 1);
}

void DrawTick(QPainter& p, qreal x, qreal y, qreal up, qreal down, const QColor& ink,
              qreal width = 1.6) {
    p.save();
    p.setPen(QPen(ink, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x, y - up), QPointF(x, y + down));
    p.restore();
}

// A bar segment of a gap: the critical gap, a follow-up gap, or the unused rest.
void DrawSegment(QPainter& p, qreal x0, qreal x1, qreal top, qreal height, const QColor& fill,
                 const QString& label) {
    p.save();
    const QRectF r(x0 + 1, top, x1 - x0 - 2, height);
    if (fill.isValid()) {
        p.setPen(QPen(fill.darker(125), 1));
        p.setBrush(fill);
    } else {
        p.setPen(QPen(Ink::SlateLight, 1, Qt::DotLine));
        p.setBrush(QBrush(QColor(200, 200, 196), Qt::BDiagPattern));
    }
    p.drawRoundedRect(r, 2, 2);
    p.restore();
    if (!label.isEmpty())
        DrawFormula(p, QPointF((x0 + x1) / 2, top + height - 4), label, 12, Qt::white, 0);
}

// Kind 1: arrivals of the main-road vehicles on a time axis, their headways and the flow.
void DrawHeadwayDiagram(QPainter& p) {
    // An observer's cross-section on the main road, where the arrival times are taken.
    p.save();
    QPen section(Ink::Slate, 1.2);
    section.setDashPattern({3, 3});
    p.setPen(section);
    p.drawLine(QPointF(560, 658), QPointF(560, 718));
    p.restore();
    DrawFormula(p, QPointF(566, 653), QStringLiteral("t_{i}"), 13, Ink::MainRoad);

    const QRectF card(478, 330, 264, 304);
    DrawCard(p, card);
    const qreal axisY = 420;
    const qreal ticks[] = {498, 540, 592, 622, 680};
    DrawAxis(p, 488, 736, axisY);
    for (int i = 0; i < 5; ++i) {
        const qreal x = ticks[i];
        DrawTick(p, x, axisY, 7, 5, i == 0 ? Ink::Slate : Ink::MainRoad);
        if (i > 0) {
            DrawCar(p, QPointF(x - 9, axisY - 26), 0, Ink::MainRoad.lighter(150), 20, 9);
            p.save();
            QPen drop(Ink::MainRoad, 1);
            drop.setDashPattern({2, 2});
            p.setPen(drop);
            p.drawLine(QPointF(x, axisY - 21), QPointF(x, axisY - 8));
            p.restore();
        }
        DrawFormula(p, QPointF(x, axisY + 20),
                    i == 0 ? QStringLiteral("0") : QStringLiteral("t_{%1}").arg(i), 13,
                    i == 0 ? Ink::Slate : Ink::MainRoad, 0);
    }
    DrawFormula(p, QPointF(706, axisY + 20), QStringLiteral("\\rm{…}"), 13, Ink::MainRoad, 0);
    for (int i = 1; i < 5; ++i) {
        DrawBracket(p, ticks[i - 1] + 2, ticks[i] - 2, axisY + 28, false, Ink::Slate);
        DrawFormula(p, QPointF((ticks[i - 1] + ticks[i]) / 2, axisY + 52),
                    QStringLiteral("h_{%1}").arg(i), 13, Ink::Slate, 0);
    }
    DrawCar(p, QPointF(510, 363), 0, Ink::MainRoad.lighter(150), 20, 9);
    DrawFormula(p, QPointF(526, 368), QStringLiteral("i = 1 … n"), 13, Ink::Slate);

    p.save();
    p.setPen(QPen(QColor(214, 208, 196), 1));
    p.drawLine(QPointF(494, 492), QPointF(726, 492));
    p.restore();
    DrawFormula(p, QPointF(498, 524), QStringLiteral("h_{i} = t_{i} − t_{i−1}"), 17, Ink::Slate);
    DrawFormula(p, QPointF(498, 560), QStringLiteral("\\bar{h} = Σh_{i} / n = t_{n} / n"), 17,
                Ink::Slate);
    DrawFormula(p, QPointF(498, 604), QStringLiteral("q = 3600 / \\bar{h}"), 20, Ink::Navy);

    // One hour in seconds, beside the Next button.
    const QRectF hour(862, 322, 148, 72);
    DrawCard(p, hour);
    const QPointF c(892, 358);
    p.save();
    p.setPen(QPen(Ink::Slate, 1.6));
    p.setBrush(Qt::white);
    p.drawEllipse(c, 18, 18);
    p.setPen(QPen(Ink::Slate, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(0, -12));
    p.drawLine(c, c + QPointF(9, 4));
    p.restore();
    DrawFormula(p, QPointF(918, 354), QStringLiteral("\\rm{1 h =}"), 14, Ink::Slate);
    DrawFormula(p, QPointF(918, 374), QStringLiteral("\\rm{3600 s}"), 14, Ink::Slate);
}

// Kind 2: a main-road gap taken by the queue: the critical gap for the first entry, the
// follow-up gaps for the ones after it, and the waiting time of one vehicle.
void DrawGapAcceptanceDiagram(QPainter& p) {
    const QRectF card(354, 536, 390, 112);
    DrawCard(p, card);
    const qreal axisY = 602;
    const qreal gapStart = 452, gapEnd = 716;
    const qreal tc = 90, tf = 64;
    DrawAxis(p, 364, 740, axisY);
    DrawFormula(p, QPointF((gapStart + gapEnd) / 2, 552), QStringLiteral("h ≥ t_{c}"), 13,
                Ink::Slate, 0);
    DrawBracket(p, gapStart + 1, gapEnd - 1, 566, true, Ink::Slate);
    DrawSegment(p, gapStart, gapStart + tc, 572, 17, Ink::Critical, QStringLiteral("t_{c}"));
    DrawSegment(p, gapStart + tc, gapStart + tc + tf, 572, 17, Ink::FollowUp,
                QStringLiteral("t_{f}"));
    DrawSegment(p, gapStart + tc + tf, gapStart + tc + 2 * tf, 572, 17, Ink::FollowUp,
                QStringLiteral("t_{f}"));
    DrawSegment(p, gapStart + tc + 2 * tf, gapEnd, 572, 17, QColor(), QString());

    // Main-road vehicles closing the gap.
    DrawTick(p, gapStart, axisY, 34, 6, Ink::MainRoad, 2);
    DrawTick(p, gapEnd, axisY, 34, 6, Ink::MainRoad, 2);
    DrawFormula(p, QPointF(gapStart, axisY + 20), QStringLiteral("t_{i}"), 13, Ink::MainRoad, 0);
    DrawFormula(p, QPointF(gapEnd, axisY + 20), QStringLiteral("t_{i+1}"), 13, Ink::MainRoad, 0);

    // Minor-road vehicles: arrival (open marker) and entry (filled marker), one after another.
    const qreal arrive[] = {376, 404, 430};
    const qreal enter[] = {gapStart, gapStart + tc, gapStart + tc + tf};
    p.save();
    for (int k = 0; k < 3; ++k) {
        p.setPen(QPen(Ink::MinorRoad, 1.4));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(arrive[k], axisY), 3.5, 3.5);
        p.setBrush(Ink::MinorRoad);
        p.drawEllipse(QPointF(enter[k], axisY), 3.5, 3.5);
    }
    p.restore();
    DrawFormula(p, QPointF(404, axisY + 18), QStringLiteral("t_{a}"), 13, Ink::MinorRoad, 0);
    DrawFormula(p, QPointF(gapStart + tc, axisY + 18), QStringLiteral("t_{e}"), 13, Ink::MinorRoad,
                0);
    DrawBracket(p, 405, gapStart + tc - 1, axisY + 24, false, Ink::MinorRoad);
    DrawFormula(p, QPointF((405 + gapStart + tc) / 2, axisY + 42), QStringLiteral("w"), 13,
                Ink::MinorRoad, 0);
    DrawFormula(p, QPointF(728, axisY + 40), QStringLiteral("w = t_{e} − t_{a}"), 14,
                Ink::MinorRoad, 1);

    // The queue at the stop line, and the statistics of the five vehicles.
    const QRectF queueCard(792, 152, 216, 120);
    DrawCard(p, queueCard);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Ink::Asphalt);
    p.drawRoundedRect(QRectF(802, 164, 168, 26), 3, 3);
    p.setPen(QPen(Ink::Marking, 3, Qt::DotLine));
    p.drawLine(QPointF(964, 166), QPointF(964, 188));
    p.restore();
    const QColor minor = Ink::MinorRoad.lighter(135);
    for (int k = 0; k < 3; ++k)
        DrawCar(p, QPointF(944 - 34 * k, 177), 0, minor, 28, 13);
    DrawGiveWaySign(p, QPointF(986, 163), 13);
    DrawBracket(p, 874, 958, 196, false, Ink::MinorRoad);
    DrawFormula(p, QPointF(916, 218), QStringLiteral("L = 3"), 13, Ink::MinorRoad, 0);
    DrawFormula(p, QPointF(802, 242), QStringLiteral("\\bar{w} = Σw / n"), 13, Ink::Slate);
    DrawFormula(p, QPointF(802, 263), QStringLiteral("s = √(Σ(w − \\bar{w})² / (n − 1))"), 13,
                Ink::Slate);

    // Legend of the colours.
    const QRectF legend(862, 322, 148, 72);
    DrawCard(p, legend);
    DrawSegment(p, 872, 896, 330, 13, Ink::Critical, QString());
    DrawFormula(p, QPointF(904, 342), QStringLiteral("t_{c}"), 13, Ink::Slate);
    DrawSegment(p, 936, 960, 330, 13, Ink::FollowUp, QString());
    DrawFormula(p, QPointF(968, 342), QStringLiteral("t_{f}"), 13, Ink::Slate);
    DrawTick(p, 884, 360, 7, 7, Ink::MainRoad, 2);
    DrawFormula(p, QPointF(904, 365), QStringLiteral("t_{i}"), 13, Ink::Slate);
    p.save();
    p.setPen(QPen(Ink::MinorRoad, 1.4));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(880, 379), 3.5, 3.5);
    p.setBrush(Ink::MinorRoad);
    p.drawEllipse(QPointF(891, 379), 3.5, 3.5);
    p.restore();
    DrawFormula(p, QPointF(904, 384), QStringLiteral("t_{a}, t_{e}"), 13, Ink::Slate);
}

// Kind 3: each main-road gap up to the end of the period takes as many minor-road vehicles as
// its length allows; their number over the period gives the capacity.
void DrawCapacityDiagram(QPainter& p) {
    // Kept above y = 396: the instructor's grid may open at y = 400.
    const QRectF card(472, 296, 374, 98);
    DrawCard(p, card);
    const qreal axisY = 346;
    const qreal barTop = 322;
    const qreal start = 494, end = 826;
    const qreal tc = 64, tf = 46;
    // Main-road arrivals split the period into gaps; the last part runs to the end T.
    const qreal arrivals[] = {540, 616, 790};
    DrawAxis(p, 484, 842, axisY);
    DrawTick(p, start, axisY, 8, 6, Ink::Slate);
    DrawTick(p, end, axisY, 8, 6, Ink::Slate);
    for (qreal x : arrivals)
        DrawTick(p, x, axisY, 28, 6, Ink::MainRoad, 2);
    DrawSegment(p, start, arrivals[0], barTop, 16, QColor(), QString());
    DrawSegment(p, arrivals[0], arrivals[0] + tc, barTop, 16, Ink::Critical,
                QStringLiteral("t_{c}"));
    DrawSegment(p, arrivals[0] + tc, arrivals[1], barTop, 16, QColor(), QString());
    qreal x = arrivals[1];
    DrawSegment(p, x, x + tc, barTop, 16, Ink::Critical, QStringLiteral("t_{c}"));
    x += tc;
    for (int k = 0; k < 2; ++k, x += tf)
        DrawSegment(p, x, x + tf, barTop, 16, Ink::FollowUp, QStringLiteral("t_{f}"));
    DrawSegment(p, x, arrivals[2], barTop, 16, QColor(), QString());
    DrawSegment(p, arrivals[2], end, barTop, 16, QColor(), QString());

    // One minor-road vehicle above each place in a gap that it can take.
    const QColor minor = Ink::MinorRoad.lighter(135);
    const qreal seats[] = {arrivals[0] + tc / 2, arrivals[1] + tc / 2, arrivals[1] + tc + tf / 2,
                           arrivals[1] + tc + 1.5 * tf};
    for (qreal s : seats)
        DrawCar(p, QPointF(s, 310), 0, minor, 22, 10);

    DrawFormula(p, QPointF(start, axisY + 17), QStringLiteral("0"), 13, Ink::Slate, 0);
    DrawFormula(p, QPointF(end, axisY + 17), QStringLiteral("T"), 13, Ink::Slate, 0);
    for (qreal a : arrivals)
        DrawFormula(p, QPointF(a, axisY + 17), QStringLiteral("t_{i}"), 12, Ink::MainRoad, 0);
    DrawFormula(p, QPointF(start, axisY + 39), QStringLiteral("n = Σn_{j} = 4"), 13,
                Ink::MinorRoad);

    const QRectF formulas(862, 322, 148, 72);
    DrawCard(p, formulas);
    DrawFormula(p, QPointF(874, 352), QStringLiteral("C = n · 3600 / T"), 15, Ink::Navy);
    DrawFormula(p, QPointF(874, 382), QStringLiteral("x = q / C · 100 \\rm{%}"), 14, Ink::Navy);

    // Degree of saturation, under the answer captions: what its value says, for any
    // situation (the picture does not know the one on the screen): below 100 % the minor
    // flow is less than the capacity, above it more.
    const qreal gaugeTop = 628;
    const qreal labelRight =
        364 + DrawFormula(p, QPointF(364, gaugeTop + 13), QStringLiteral("x = q / C · 100 \\rm{%}"),
                          13, Ink::Slate);
    const qreal barLeft = labelRight + 12, barRight = 746;
    const qreal full = (barLeft + barRight) / 2; // x = 100 %
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(222, 234, 220));
    p.drawRoundedRect(QRectF(barLeft, gaugeTop + 1, full - barLeft, 16), 3, 3);
    p.setBrush(QColor(244, 224, 204));
    p.drawRoundedRect(QRectF(full, gaugeTop + 1, barRight - full, 16), 3, 3);
    p.setPen(QPen(Ink::Slate, 1.6));
    p.drawLine(QPointF(full, gaugeTop - 2), QPointF(full, gaugeTop + 20));
    p.restore();
    DrawFormula(p, QPointF((barLeft + full) / 2, gaugeTop + 13),
                QStringLiteral("x < 100 \\rm{%}: q < C"), 12, Ink::Slate, 0);
    DrawFormula(p, QPointF((full + barRight) / 2, gaugeTop + 13),
                QStringLiteral("x > 100 \\rm{%}: q > C"), 12, Ink::Slate, 0);
}

QRect Rect(int left, int top, int width, int height) {
    return QRect(left, top, width, height);
}

} // namespace

QImage DrawExercisePicture(int kind) {
    QImage image = PlainPaper(ExercisePictureWidth, ExercisePictureHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(-ExercisePictureOrigin.x(), -ExercisePictureOrigin.y());
    DrawRoads(p);
    DrawTraffic(p, kind);
    if (kind == 1)
        DrawHeadwayDiagram(p);
    else if (kind == 2)
        DrawGapAcceptanceDiagram(p);
    else
        DrawCapacityDiagram(p);
    return image;
}

std::vector<ControlRect> ControlRects(int kind) {
    std::vector<ControlRect> rects = {
        {QStringLiteral("StringGrid1"), Rect(80, 192, 202, 26)},
        {QStringLiteral("StringGrid2"), Rect(80, 216, 202, 51)},
        {QStringLiteral("FoiranyAdatokGrid"), Rect(80, 266, 202, 369)},
        {QStringLiteral("MellekTitleGrid"), Rect(360, 192, 102, 26)},
        {QStringLiteral("MellekErkIdoGrid"), Rect(360, 216, 102, 51)},
        {QStringLiteral("MellekAdatokGrid"), Rect(360, 266, 102, 116)},
        {QStringLiteral("NextButton"), Rect(856, 280, 129, 33)},
        {QStringLiteral("CheckGrid"), Rect(750, 400, 245, 254)},
    };
    auto add = [&rects](const char* name, QRect r) {
        rects.push_back({QString::fromLatin1(name), r});
    };
    if (kind == 1) {
        add("Feladat1FeliratGridTop", Rect(639, 192, 203, 75));
        add("Feladat1FeliratGridLeft", Rect(535, 266, 105, 47));
        add("Feladat1EredmenyEdit00", Rect(639, 266, 102, 24));
        add("Feladat1EredmenyEdit01", Rect(639, 289, 102, 24));
        add("Feladat1EredmenyEdit10", Rect(740, 266, 102, 24));
        add("Feladat1EredmenyEdit11", Rect(740, 289, 102, 24));
    } else if (kind == 2) {
        add("Feladat2EredmenyFeliratGridTop", Rect(536, 192, 244, 26));
        add("Feladat2EredmenyFeliratGrid3as", Rect(536, 216, 244, 51));
        add("Feladat2EredmenyEdit table", Rect(536, 266, 82 + 2 * 81, 24 + 4 * 23));
        add("HataridokozFeliratGrid", Rect(344, 424, 177, 24));
        add("HataridokozGrid", Rect(520, 424, 247, 24));
        add("AtlagosVarakidoFeliratGrid", Rect(344, 464, 177, 24));
        add("Feladat2EredmenyEditAtlVarIdo", Rect(520, 464, 82, 24));
        add("AtlVarIdoSzorFeliratGrid", Rect(601, 464, 85, 24));
        add("Feladat2EredmenyEditAtlVarIdoSzor", Rect(685, 464, 82, 24));
        add("AtlagosSorhosszFeliratGrid", Rect(344, 504, 177, 24));
        add("Feladat2EredmenyEditAtlSor", Rect(520, 504, 82, 24));
        add("AtlSorSzorFeliratGrid", Rect(601, 504, 85, 24));
        add("Feladat2EredmenyEditAtlSorSzor", Rect(685, 504, 82, 24));
    } else {
        add("Feladat3Felirat1Grid", Rect(520, 192, 321, 26));
        add("Feladat3Felirat2Grid", Rect(520, 216, 321, 51));
        add("Feladat3Felirat3Grid", Rect(520, 266, 321, 24));
        add("Feladat3Felirat4Grid", Rect(360, 416, 481, 25));
        add("Feladat3Felirat5Grid", Rect(360, 440, 481, 25));
        add("Feladat3Felirat6Grid", Rect(360, 464, 481, 24));
        add("Feladat3Felirat7Grid", Rect(360, 542, 391, 26));
        add("Feladat3Felirat8Grid", Rect(360, 567, 391, 26));
        add("Feladat3Felirat9Grid", Rect(360, 591, 391, 26));
        add("Feladat3EredmenyEdit00", Rect(750, 542, 82, 26));
        add("Feladat3EredmenyEdit01", Rect(750, 567, 82, 26));
        add("Feladat3EredmenyEdit02", Rect(750, 591, 82, 26));
    }
    return rects;
}

QImage OverlayControls(const QImage& picture, int kind) {
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    // Rows below the client area (window y 722 on) are never seen.
    p.fillRect(QRect(0, 722 - ExercisePictureOrigin.y(), out.width(), out.height()),
               QColor(0, 0, 0, 60));
    // The top panel covers the first two rows and the window ends at x = 1016.
    p.fillRect(QRect(0, 0, out.width(), 146 - ExercisePictureOrigin.y()), QColor(0, 0, 0, 60));
    p.fillRect(QRect(1016 - ExercisePictureOrigin.x(), 0, 8, out.height()), QColor(0, 0, 0, 60));
    p.translate(-ExercisePictureOrigin.x(), -ExercisePictureOrigin.y());
    for (const ControlRect& c : ControlRects(kind)) {
        p.fillRect(c.rect, QColor(255, 0, 0, 40));
        p.setPen(QPen(QColor(255, 0, 0), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(c.rect.adjusted(0, 0, -1, -1));
    }
    return out;
}

} // namespace Art
