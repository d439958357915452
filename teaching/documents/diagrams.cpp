// SPDX-License-Identifier: GPL-3.0-or-later
#include "teaching/documents/diagrams.h"

#include "teaching/documents/formula.h"
#include "teaching/pictures/picture_kit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace HelpArt {

namespace {

using HelpWork::Tenths;
using HelpWork::Working;
namespace Ink = Art::Ink;

// Every word and number is dark on the light paper or shade behind it (contrast at least
// 4.5 : 1): the road colours of the drawings are darkened for their texts, and the grey
// of the lesser labels is a dark one.
const QColor Text{45, 52, 60};
const QColor Guide{205, 208, 212};
const QColor Faint{100, 106, 114};
const QColor GapShade{232, 238, 246};
const QColor MainText{50, 95, 140};
const QColor MinorText{150, 80, 45};

constexpr double Gutter = 66;      // row captions on the left
constexpr double RightGutter = 42; // queue lengths on the right
constexpr double LabelSize = SmallestLabelPoints;
constexpr double CaptionSize = SmallestLabelPoints + 0.6; // the roads' names
// The levels of the time labels above a lane, and the room they take: every headway is at
// least 2 s, so that with three levels and a small nudge every arrival has its label. A
// diagram drawn larger is laid out on a shorter time scale: it takes a fourth level.
constexpr double LabelLevel = 8.5;
int LabelLevels(double scale) {
    return scale > 1 ? 4 : 3;
}
// The room of the levels above the second above a lane.
double ExtraLevels(double scale) {
    return (LabelLevels(scale) - 2) * LabelLevel;
}

// The share of the gap a vehicle needs, as a bar with its symbol: a light tint of the
// gap's colour, so that the symbol reads dark on it.
QColor Tint(const QColor& ink) {
    constexpr double a = 0.42;
    return QColor::fromRgbF(static_cast<float>(a * ink.redF() + (1 - a)),
                            static_cast<float>(a * ink.greenF() + (1 - a)),
                            static_cast<float>(a * ink.blueF() + (1 - a)));
}

QString Seconds(Tenths t, char sep) {
    return QString::fromStdString(HelpWork::FormatTenths(t, sep));
}

// Text with its baseline at y; align -1 left of x, 0 centred, +1 right.
double TextAt(QPainter& p, double x, double y, const QString& text, double size, int align,
              const QColor& ink, bool bold = false) {
    const QFont font = sansFont(size, bold);
    const double width = QFontMetricsF(font, PointDevice()).horizontalAdvance(text);
    const double left = align < 0 ? x : align == 0 ? x - width / 2 : x - width;
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QPointF(left, y), text);
    return width;
}

double TextWidth(const QString& text, double size) {
    return QFontMetricsF(sansFont(size), PointDevice()).horizontalAdvance(text);
}

void MathAt(QPainter& p, double x, double y, const QString& markup, double size, int align,
            const QColor& ink) {
    const Formula formula(markup, size);
    const double left = align < 0 ? x : align == 0 ? x - formula.Width() / 2 : x - formula.Width();
    formula.Draw(p, QPointF(left, y), ink);
}

// The time scale of a diagram: seconds to x.
struct Scale {
    double left = 0;
    double right = 0;
    Tenths end = 0; // tenths at the right end
    double X(Tenths t) const {
        return left + (right - left) * static_cast<double>(t) / static_cast<double>(end);
    }
};

Tenths RoundUp(Tenths t, Tenths step) {
    return (t + step - 1) / step * step;
}

// The time axis with a tick every second and a number every five (or ten) seconds.
void DrawAxis(QPainter& p, const Scale& s, double y, const DiagramTexts& texts) {
    p.setPen(QPen(Text, 0.7));
    p.drawLine(QPointF(s.left, y), QPointF(s.right + 6, y));
    Art::DrawArrowHead(p, QPointF(s.right + 9, y), 0, 4, Text);
    const double perSecond = (s.right - s.left) / (static_cast<double>(s.end) / 10.0);
    const int labelEvery = perSecond * 5 < 18 ? 10 : 5;
    for (Tenths t = 0; t <= s.end; t += 10) {
        const bool major = (t / 10) % labelEvery == 0;
        const bool middle = (t / 10) % 5 == 0;
        const double x = s.X(t);
        p.setPen(QPen(Text, major ? 0.7 : 0.4));
        p.drawLine(QPointF(x, y), QPointF(x, y + (major ? 3.5 : middle ? 2.5 : 1.6)));
        if (major) {
            TextAt(p, x, y + 10.5, QString::number(t / 10), LabelSize, 0, Text);
        }
    }
    TextAt(p, s.right + 10, y - 4, texts.time, LabelSize, +1, Text);
}

// A main-road vehicle: a small car seen from above, driving to the right.
void DrawMainVehicle(QPainter& p, double x, double y, bool faint = false) {
    QColor body = Ink::MainRoad;
    if (faint) {
        body.setAlpha(90);
    }
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(x - 7, y - 3, 7, 6), 1.6, 1.6);
    p.setPen(QPen(body.darker(130), 0.9));
    p.drawLine(QPointF(x, y - 4.5), QPointF(x, y + 4.5));
    p.restore();
}

// Numbers above the vehicles, moved up a level where they would run into the previous one,
// and where every level is taken, nudged to the right on the level that ends first, by at
// most a quarter of their width, so that each still stands over its vehicle.
class LabelRows {
public:
    explicit LabelRows(int levels) : m_right(static_cast<std::size_t>(levels), -1e9) {}
    struct Place {
        int level = -1; // -1: no room
        double shift = 0;
    };
    // The level for a label spanning left..right and how far to move it right.
    Place Find(double left, double right) {
        std::size_t first = 0;
        for (std::size_t level = 0; level < m_right.size(); ++level) {
            if (left > m_right[level] + Air) {
                m_right[level] = right;
                return {static_cast<int>(level), 0};
            }
            if (m_right[level] < m_right[first]) {
                first = level;
            }
        }
        const double shift = m_right[first] + Air - left + 0.01;
        if (shift > (right - left) / 4) {
            return {};
        }
        m_right[first] = right + shift;
        return {static_cast<int>(first), shift};
    }

private:
    static constexpr double Air = 1.2;
    std::vector<double> m_right;
};

// The main-road lane: the line, the vehicles up to the end of the scale, their times
// above and the gaps between them below.
void DrawMainLane(QPainter& p, const Scale& s, double y, const Working& w,
                  const DiagramTexts& texts, bool gapLabels, int lastSolid = 16) {
    const int levels = LabelLevels(texts.scale);
    p.setPen(QPen(Ink::MainRoad, 0.9));
    p.drawLine(QPointF(s.left, y), QPointF(s.right, y));
    TextAt(p, s.left - 8, y + 2.6, texts.mainRoad, CaptionSize, +1, MainText, true);
    LabelRows times(levels);
    for (int i = 1; i <= 16 && w.main[i] <= s.end; ++i) {
        const double x = s.X(w.main[i]);
        DrawMainVehicle(p, x, y, i > lastSolid);
        const QString time = Seconds(w.main[i], texts.separator);
        const double half = TextWidth(time, LabelSize) / 2;
        const LabelRows::Place place = times.Find(x - half, x + half);
        if (place.level >= 0) {
            TextAt(p, x + place.shift, y - 7.5 - place.level * LabelLevel, time, LabelSize, 0,
                   i > lastSolid ? Faint : MainText);
        }
        if (gapLabels) {
            const double from = s.X(w.main[i - 1]);
            const QString gap = Seconds(w.headway[i], texts.separator);
            if (TextWidth(gap, LabelSize) + 3 < x - from - 7) {
                TextAt(p, (from + x - 7) / 2, y + 10.5, gap, LabelSize, 0, Faint);
            }
        }
    }
}

void VerticalGuides(QPainter& p, const Scale& s, double top, double bottom, const Working& w) {
    QPen pen(Guide, 0.5, Qt::DotLine);
    p.setPen(pen);
    for (int i = 1; i <= 16 && w.main[i] <= s.end; ++i) {
        const double x = s.X(w.main[i]);
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
    }
}

void DrawJunction(QPainter& p, const QRectF& a) {
    p.save();
    p.translate(a.topLeft());
    const double width = a.width();
    const double roadTop = 52;
    const double roadBottom = 94;
    const double minorLeft = width * 0.42;
    const double minorRight = minorLeft + 40;
    p.setPen(Qt::NoPen);
    p.setBrush(Ink::Verge);
    p.drawRect(QRectF(0, 0, width, a.height()));
    p.setBrush(Ink::Asphalt);
    p.drawRect(QRectF(0, roadTop, width, roadBottom - roadTop));
    p.drawRect(QRectF(minorLeft, 0, minorRight - minorLeft, roadTop + 1));
    // Markings: edge lines, the centre line, the give-way line across the minor road.
    p.setPen(QPen(Ink::Marking, 1.4));
    p.drawLine(QPointF(0, roadTop + 2.5), QPointF(minorLeft - 1, roadTop + 2.5));
    p.drawLine(QPointF(minorRight + 1, roadTop + 2.5), QPointF(width, roadTop + 2.5));
    p.drawLine(QPointF(0, roadBottom - 2.5), QPointF(width, roadBottom - 2.5));
    QPen dash(Ink::Marking, 1.4);
    dash.setDashPattern({5, 4});
    p.setPen(dash);
    p.drawLine(QPointF(0, (roadTop + roadBottom) / 2), QPointF(width, (roadTop + roadBottom) / 2));
    p.drawLine(QPointF((minorLeft + minorRight) / 2, 4),
               QPointF((minorLeft + minorRight) / 2, roadTop - 8));
    QPen giveWay(Ink::Marking, 2.2);
    giveWay.setDashPattern({1.2, 0.9});
    p.setPen(giveWay);
    p.drawLine(QPointF(minorLeft + 1, roadTop - 3), QPointF(minorRight - 1, roadTop - 3));
    Art::DrawGiveWaySign(p, QPointF(minorRight + 14, roadTop - 30), 12);

    // Main-road vehicles in the near lane, driving right; the gap between two of them.
    const double lane = roadBottom - 10.5;
    const double cars[] = {0.08, 0.2, 0.63, 0.88};
    const QColor bodies[] = {{125, 156, 192}, {160, 160, 166}, {143, 175, 138}, {217, 184, 108}};
    for (int k = 0; k < 4; ++k) {
        Art::DrawCar(p, QPointF(width * cars[k], lane), 0, bodies[k], 24, 11);
    }
    Art::DrawCar(p, QPointF(width * 0.76, roadTop + 10.5), 180, QColor(176, 130, 160), 24, 11);
    // The minor-road vehicle waiting at the line and two queued behind it.
    for (int k = 0; k < 3; ++k) {
        Art::DrawCar(p, QPointF((minorLeft + minorRight) / 2 - 9, roadTop - 16 - k * 27), 90,
                     Ink::MinorRoad, 23, 11);
    }
    // The gap h between the second and third car, and the critical gap t_c in it.
    const double gapFrom = width * cars[1] + 12;
    const double gapTo = width * cars[2] - 12;
    const double by = roadBottom + 9;
    Art::DrawBracket(p, gapFrom, gapTo, by, false, Ink::MainRoad);
    MathAt(p, (gapFrom + gapTo) / 2, by + 15, QStringLiteral("h ≥ t_{c}"), 10, 0, MainText);
    p.restore();
}

void DrawArrivals(QPainter& p, const QRectF& a, const Working& w, const DiagramTexts& texts) {
    const Tenths end = RoundUp(std::max(w.main[16], w.minor[5]) + 20, 100);
    const Scale s{a.left() + Gutter, a.right() - 14, end};
    const double extra = ExtraLevels(texts.scale);
    const double mainY = a.top() + 24 + extra;
    const double minorY = a.top() + 84 + 2 * extra;
    const double axisY = a.top() + 118 + 2 * extra;
    VerticalGuides(p, s, mainY + 5, axisY, w);
    DrawMainLane(p, s, mainY, w, texts, true);

    // The sum of the headways is the last arrival: a bracket from time 0.
    const double last = s.X(w.main[16]);
    Art::DrawBracket(p, s.X(0), last, mainY + 15, false, Ink::MainRoad);
    MathAt(p, (s.X(0) + last) / 2, mainY + 33,
           QStringLiteral("h_{1} + h_{2} + … + h_{16} = t_{16} = ") +
               Seconds(w.main[16], texts.separator) + QStringLiteral("\\,\\rm{s}"),
           8.4, 0, MainText);

    p.setPen(QPen(Ink::MinorRoad, 0.9));
    p.drawLine(QPointF(s.left, minorY), QPointF(s.right, minorY));
    TextAt(p, s.left - 8, minorY + 2.6, texts.minorRoad, CaptionSize, +1, MinorText, true);
    LabelRows times(LabelLevels(texts.scale));
    for (int j = 1; j <= 5; ++j) {
        const double x = s.X(w.minor[j]);
        p.setPen(Qt::NoPen);
        p.setBrush(Ink::MinorRoad);
        p.drawEllipse(QPointF(x, minorY), 2.6, 2.6);
        const QString time = Seconds(w.minor[j], texts.separator);
        const double half = TextWidth(time, LabelSize) / 2;
        const LabelRows::Place place = times.Find(x - half, x + half);
        if (place.level >= 0) {
            TextAt(p, x + place.shift, minorY - 6 - place.level * LabelLevel, time, LabelSize, 0,
                   MinorText);
        }
    }
    const double lastMinor = s.X(w.minor[5]);
    Art::DrawBracket(p, s.X(0), lastMinor, minorY + 7, false, Ink::MinorRoad);
    MathAt(p, (s.X(0) + lastMinor) / 2, minorY + 22,
           QStringLiteral("t_{5} = ") + Seconds(w.minor[5], texts.separator) +
               QStringLiteral("\\,\\rm{s}"),
           8.4, 0, MinorText);
    DrawAxis(p, s, axisY, texts);
}

// The end of the gap-acceptance diagram: the main-road vehicle that closes the gap of the
// last entry, and a little more.
Tenths GapAcceptanceEnd(const Working& w) {
    Tenths end = w.period;
    for (int i = 1; i <= 16; ++i) {
        if (w.main[i] >= w.period) {
            end = w.main[i];
            break;
        }
    }
    return RoundUp(end + 15, 50);
}

void DrawGapAcceptance(QPainter& p, const QRectF& a, const Working& w, const DiagramTexts& texts) {
    const Tenths end = GapAcceptanceEnd(w);
    const Scale s{a.left() + Gutter, a.right() - RightGutter, end};
    const double mainY = a.top() + 26 + ExtraLevels(texts.scale);
    const double firstRow = mainY + 26;
    const double rowStep = 17;
    const double axisY = firstRow + 4 * rowStep + 16;
    VerticalGuides(p, s, mainY + 5, axisY, w);
    DrawMainLane(p, s, mainY, w, texts, true);
    TextAt(p, s.left - 8, firstRow - 11, texts.minorRoad, CaptionSize, +1, MinorText, true);

    for (int q = 1; q <= 5; ++q) {
        const HelpWork::VehicleWorking& v = w.vehicles[q];
        const double y = firstRow + (q - 1) * rowStep;
        TextAt(p, s.left - 8, y + 2.6, QString::number(q) + QLatin1Char('.'), LabelSize, +1,
               MinorText);
        const double xa = s.X(v.arrival);
        const double xs = s.X(v.entryTime);
        const double xd = s.X(v.exitTime);
        // The entry's share of the gap: t_c for the first of a gap, t_f for a follower.
        const bool first = v.rank == 1;
        const QColor ink = first ? Ink::Critical : Ink::FollowUp;
        p.setPen(QPen(ink.darker(115), 0.8));
        p.setBrush(Tint(ink));
        p.drawRect(QRectF(xs, y - 5, xd - xs, 10));
        const QString share = first ? QStringLiteral("t_{c}") : QStringLiteral("t_{f}");
        if (xd - xs > 14) {
            MathAt(p, (xs + xd) / 2, y + 2.4, share, LabelSize, 0, Text);
        }
        // The wait from the arrival to the entry.
        if (v.wait > 0) {
            p.setPen(QPen(Ink::MinorRoad, 1.3));
            p.drawLine(QPointF(xa + 2.6, y), QPointF(xs, y));
            const QString wait = QStringLiteral("w = ") + Seconds(v.wait, texts.separator);
            // Above the line when it is long enough, else on the row before the arrival or
            // after the entry's bar, where nothing else of the row is drawn: every wait is
            // labelled.
            const double width = Formula(wait, LabelSize).Width();
            if (width + 4 < xs - xa) {
                MathAt(p, (xa + xs) / 2, y - 3.4, wait, LabelSize, 0, MinorText);
            } else if (xa - 5 - width > s.left + 2) {
                MathAt(p, xa - 5, y + 2.4, wait, LabelSize, +1, MinorText);
            } else {
                MathAt(p, xd + 4, y + 2.4, wait, LabelSize, -1, MinorText);
            }
        }
        p.setPen(QPen(Ink::MinorRoad, 0.9));
        p.setBrush(Ink::Paper);
        p.drawEllipse(QPointF(xa, y), 2.6, 2.6);
        p.setPen(Qt::NoPen);
        p.setBrush(Ink::MinorRoad);
        p.drawEllipse(QPointF(xs, y), 2.2, 2.2);
        TextAt(p, a.right() - 2, y + 2.4, texts.queue.arg(v.queue), LabelSize, +1, Text);
    }
    DrawAxis(p, s, axisY, texts);

    // Legend, under the axis.
    const double ly = axisY + 22;
    double x = s.left;
    p.setPen(QPen(Ink::MinorRoad, 0.9));
    p.setBrush(Ink::Paper);
    p.drawEllipse(QPointF(x + 3, ly - 2.5), 2.6, 2.6);
    x += 9 + TextAt(p, x + 9, ly, texts.arrival, LabelSize, -1, Text) + 14;
    p.setPen(QPen(Ink::MinorRoad, 1.3));
    p.drawLine(QPointF(x, ly - 2.5), QPointF(x + 14, ly - 2.5));
    x += 18 + TextAt(p, x + 18, ly, texts.waiting, LabelSize, -1, Text) + 14;
    p.setPen(Qt::NoPen);
    p.setBrush(Ink::MinorRoad);
    p.drawEllipse(QPointF(x + 3, ly - 2.5), 2.2, 2.2);
    x += 9 + TextAt(p, x + 9, ly, texts.entry, LabelSize, -1, Text) + 14;
    for (const bool first : {true, false}) {
        const QColor ink = first ? Ink::Critical : Ink::FollowUp;
        p.setPen(QPen(ink.darker(115), 0.8));
        p.setBrush(Tint(ink));
        p.drawRect(QRectF(x, ly - 7, 14, 9));
        const Formula symbol(first ? QStringLiteral("t_{c}") : QStringLiteral("t_{f}"), LabelSize);
        symbol.Draw(p, QPointF(x + 18, ly), Text);
        x += 18 + symbol.Width() + 14;
    }
}

void DrawPossibleEntries(QPainter& p, const QRectF& a, const Working& w,
                         const DiagramTexts& texts) {
    const Tenths end = RoundUp(w.period + 25, 50);
    const Scale s{a.left() + Gutter, a.right() - 14, end};
    const double mainY = a.top() + 22 + ExtraLevels(texts.scale);
    const double blocksY = mainY + 14;
    const double axisY = blocksY + 74;
    // The gap of the vehicle after the period's last one is cut at the period's end.
    VerticalGuides(p, s, mainY + 5, axisY, w);
    DrawMainLane(p, s, mainY, w, texts, false, w.lastMain);

    const double periodX = s.X(w.period);
    for (const HelpWork::GapCount& gap : w.counts) {
        const double from = s.X(gap.from);
        const double to = s.X(gap.to);
        p.setPen(Qt::NoPen);
        p.setBrush(GapShade);
        p.drawRect(QRectF(from + 0.6, blocksY - 2, to - from - 1.2, 26));
        // The cumulative gaps of the vehicles it takes, one block per vehicle.
        for (int n = 1; n <= gap.vehicles; ++n) {
            const double x0 = s.X(gap.from + w.cumulative[n - 1]);
            const double x1 = s.X(gap.from + w.cumulative[n]);
            QColor fill = n == 1 ? Ink::Critical : Ink::FollowUp;
            if (n > 2 && n % 2 == 1) {
                fill = fill.lighter(115);
            }
            p.setPen(QPen(Qt::white, 0.6));
            p.setBrush(fill);
            p.drawRect(QRectF(x0, blocksY + 2, x1 - x0, 8));
        }
        const QString count = texts.vehicles.arg(gap.vehicles);
        const double mid = (from + to) / 2;
        if (TextWidth(count, LabelSize) < to - from - 1) {
            TextAt(p, mid, blocksY + 20.5, count, LabelSize, 0, gap.vehicles > 0 ? Text : Faint,
                   gap.vehicles > 0);
        } else {
            TextAt(p, mid, blocksY + 20.5, QString::number(gap.vehicles), LabelSize, 0,
                   gap.vehicles > 0 ? Text : Faint, gap.vehicles > 0);
        }
    }
    // The end of the period and the rest of its last gap.
    p.setPen(QPen(Ink::Maroon, 0.9, Qt::DashLine));
    p.drawLine(QPointF(periodX, mainY - 16), QPointF(periodX, axisY));
    const double restFrom = s.X(w.main[w.lastMain]);
    if (periodX - restFrom > 12) {
        Art::DrawBracket(p, restFrom, periodX, blocksY + 26, false, Ink::Maroon);
        TextAt(p, (restFrom + periodX) / 2, blocksY + 41,
               texts.rest.arg(Seconds(w.rest, texts.separator)), LabelSize, 0, Ink::Maroon);
    }
    const double bracketY = blocksY + 46;
    Art::DrawBracket(p, s.X(0), periodX, bracketY, false, Ink::Maroon);
    TextAt(p, (s.X(0) + periodX) / 2, bracketY + 15,
           texts.period.arg(Seconds(w.period, texts.separator)), LabelSize, 0, Ink::Maroon);
    DrawAxis(p, s, axisY, texts);
}

} // namespace

double DiagramHeight(Diagram diagram, double, double scale) {
    const double extra = ExtraLevels(scale);
    switch (diagram) {
    case Diagram::Junction:
        return 122 * scale;
    case Diagram::Arrivals:
        return (134 + 2 * extra) * scale;
    case Diagram::GapAcceptance:
        return (26 + extra + 26 + 4 * 17 + 16 + 30) * scale;
    case Diagram::PossibleEntries:
        return (22 + extra + 14 + 74 + 16) * scale;
    }
    return 100 * scale;
}

void DrawDiagram(QPainter& painter, const QRectF& area, Diagram diagram, const Working& w,
                 const DiagramTexts& texts) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(area.adjusted(-1, -1, 1, 1));
    // Larger: laid out in a narrower area, then scaled up to fill the given one.
    QRectF laid = area;
    if (texts.scale > 0 && texts.scale != 1) {
        painter.translate(area.topLeft());
        painter.scale(texts.scale, texts.scale);
        laid = QRectF(0, 0, area.width() / texts.scale, area.height() / texts.scale);
    }
    switch (diagram) {
    case Diagram::Junction:
        DrawJunction(painter, laid);
        break;
    case Diagram::Arrivals:
        DrawArrivals(painter, laid, w, texts);
        break;
    case Diagram::GapAcceptance:
        DrawGapAcceptance(painter, laid, w, texts);
        break;
    case Diagram::PossibleEntries:
        DrawPossibleEntries(painter, laid, w, texts);
        break;
    }
    painter.restore();
}

DiagramTexts diagramTexts(const TextMap& phrases, const CaptionCatalogue& captions, char separator,
                          const char* document) {
    DiagramTexts texts;
    texts.mainRoad = captions.Line(24);
    texts.minorRoad = captions.Line(25);
    for (const auto& [key, field] :
         std::initializer_list<std::pair<const char*, QString DiagramTexts::*>>{
             {"diagram.time", &DiagramTexts::time},
             {"diagram.vehicles", &DiagramTexts::vehicles},
             {"diagram.queue", &DiagramTexts::queue},
             {"diagram.arrival", &DiagramTexts::arrival},
             {"diagram.entry", &DiagramTexts::entry},
             {"diagram.waiting", &DiagramTexts::waiting},
             {"diagram.period", &DiagramTexts::period},
             {"diagram.rest", &DiagramTexts::rest}}) {
        texts.*field = phraseOf(phrases, QLatin1String(key), document);
    }
    texts.separator = separator;
    return texts;
}

} // namespace HelpArt
