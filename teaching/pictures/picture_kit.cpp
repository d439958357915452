// SPDX-License-Identifier: GPL-3.0-or-later
#include "teaching/pictures/picture_kit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Art {

namespace {

// A small integer hash: the grain must not depend on a random generator's state.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y) {
    // The arithmetic is unsigned, so overflow wraps in a defined way and a pixel position gives
    // the same value on every run.
    std::uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

int Clamp255(int v) {
    return std::clamp(v, 0, 255);
}

// A stretch of the formula in one style. ParseFormula sets at most one of the flags, and a plain
// run has none.
struct Run {
    QString text;
    bool sub = false;
    bool bar = false;
    bool upright = false;
};

// Ordinary characters gather in plain until a group or the end of the markup flushes them as one
// run: "t_{c}=5" becomes "t", a subscript "c" and "=5". Groups do not nest: the first closing
// brace ends the group, and markup inside it stays literal text.
std::vector<Run> ParseFormula(const QString& markup) {
    std::vector<Run> runs;
    Run plain;
    auto flush = [&] {
        if (!plain.text.isEmpty())
            runs.push_back(plain);
        plain = Run{};
    };
    qsizetype i = 0;
    while (i < markup.size()) {
        Run group;
        qsizetype open = -1;
        if (markup.mid(i, 2) == QLatin1String("_{")) {
            group.sub = true;
            open = i + 1;
        } else if (markup.mid(i, 5) == QLatin1String("\\bar{")) {
            group.bar = true;
            open = i + 4;
        } else if (markup.mid(i, 4) == QLatin1String("\\rm{")) {
            group.upright = true;
            open = i + 3;
        }
        if (open < 0) {
            plain.text += markup[i++];
            continue;
        }
        // In "t_{c}" the group is found at i = 1, so open = 2 and close = 4; the text is the one
        // character at 3 and reading goes on at 5. For an unclosed "t_{c" close is 4 as well, and
        // i = 5 lies past the end, which the loop condition allows.
        qsizetype close = markup.indexOf(QLatin1Char('}'), open);
        if (close < 0) {
            close = markup.size(); // an unclosed group runs to the end
        }
        // The text before the group must go out first to keep the runs in reading order. An empty
        // plain run is dropped, so markup may begin with a group.
        flush();
        group.text = markup.mid(open + 1, close - open - 1);
        runs.push_back(group);
        i = close + 1;
    }
    flush();
    return runs;
}

// Only unaccented Latin letters count; digits, signs and other alphabets stay upright.
bool IsVariable(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Walks the formula glyph by glyph; draws when p is given, and returns the width.
qreal LayOut(QPainter* p, QPointF baseline, const QString& markup, int pixels) {
    // Subscripts are set at 70 % but never below 8 pixels: 16 gives 11, while 10 would give 7 and
    // is raised to 8.
    const int subPixels = std::max(8, qRound(pixels * 0.7));
    qreal x = baseline.x();
    for (const Run& run : ParseFormula(markup)) {
        const int size = run.sub ? subPixels : pixels;
        // y grows downwards, so adding to it lowers the subscript.
        const qreal y = baseline.y() + (run.sub ? pixels * 0.28 : 0.0);
        const qreal runStart = x;
        bool lastItalic = false;
        for (QChar c : run.text) {
            const bool italic = !run.upright && IsVariable(c);
            if (lastItalic && !italic)
                x += size * 0.06; // room for the slant of the letter before
            const QFont font = Sans(size, false, italic);
            // Only the drawing depends on p; x advances alike in both modes, so the measured width
            // matches the drawn one.
            if (p) {
                p->setFont(font);
                p->drawText(QPointF(x, y), QString(c));
            }
            x += QFontMetricsF(font).horizontalAdvance(c);
            lastItalic = italic;
        }
        if (lastItalic)
            x += size * 0.06;
        // The bar has to wait until the run's letters are laid out, since x then marks its right
        // end.
        if (run.bar && p) {
            // Just above the tallest letter beneath, shifted with the slant.
            const QRectF ink =
                QFontMetricsF(Sans(size, false, !run.upright)).tightBoundingRect(run.text);
            const qreal top = y + ink.top() - size * 0.36;
            p->save();
            p->setPen(QPen(p->pen().color(), std::max(1.0, size / 13.0)));
            p->drawLine(QPointF(runStart + size * 0.22, top), QPointF(x + size * 0.04, top));
            p->restore();
        }
    }
    return x - baseline.x();
}

} // namespace

// The image must have 32 bits per pixel, as its rows are written as QRgb values.
void PaintPaper(QImage& image) {
    const QColor base = Ink::Paper;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Mostly flat, with a sparse fine grain of one or two levels.
            const std::uint32_t h = Hash(std::uint32_t(x), std::uint32_t(y));
            // Of the eight values of the low three bits, one darkens, one lightens and six leave
            // the tone alone. A fibre skips the pixels already at -2, because their low two bits
            // are zero, so d stays within -2 to 1.
            int d = 0;
            if ((h & 7u) == 0u)
                d = -2;
            else if ((h & 7u) == 1u)
                d = 1;
            // Faint long fibres, a little darker along every 7th diagonal.
            if (((x + 2 * y) % 97) == 0 && (h & 3u) != 0u)
                d -= 1;
            line[x] = qRgb(Clamp255(base.red() + d), Clamp255(base.green() + d),
                           Clamp255(base.blue() + d - (d < 0 ? 1 : 0)));
        }
    }
}

QImage PlainPaper(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    PaintPaper(image);
    return image;
}

QFont Sans(int pixels, bool bold, bool italic) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The painter is moved to c and turned, so all parts are laid out for a car facing east, with its
// front at +length / 2.
void DrawCar(QPainter& p, QPointF c, qreal angle, const QColor& body, qreal length, qreal width) {
    p.save();
    p.translate(c);
    p.rotate(angle);
    const QRectF hull(-length / 2, -width / 2, length, width);
    const qreal r = width * 0.32;
    // Soft shadow towards the lower right, as if lit from the upper left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 45, 50, 38));
    p.save();
    // The turn is undone for the shift, so the shadow falls to the lower right whatever the
    // heading. Without this, a car at 90 degrees would have its shadow at (-1.8, 1.6), to the
    // lower left.
    p.rotate(-angle);
    p.translate(1.6, 1.8);
    p.rotate(angle);
    p.drawRoundedRect(hull, r, r);
    p.restore();

    QLinearGradient paint(0, -width / 2, 0, width / 2);
    paint.setColorAt(0, body.lighter(118));
    paint.setColorAt(0.5, body);
    paint.setColorAt(1, body.darker(112));
    p.setBrush(paint);
    p.setPen(QPen(body.darker(150), 0.9));
    p.drawRoundedRect(hull, r, r);

    // Windscreen at the front, rear window behind, roof between them.
    const QColor glass(62, 76, 92, 165);
    p.setPen(Qt::NoPen);
    p.setBrush(glass);
    QPolygonF front;
    front << QPointF(length * 0.10, -width * 0.36) << QPointF(length * 0.26, -width * 0.40)
          << QPointF(length * 0.26, width * 0.40) << QPointF(length * 0.10, width * 0.36);
    p.drawPolygon(front);
    QPolygonF rear;
    rear << QPointF(-length * 0.30, -width * 0.34) << QPointF(-length * 0.22, -width * 0.36)
         << QPointF(-length * 0.22, width * 0.36) << QPointF(-length * 0.30, width * 0.34);
    p.drawPolygon(rear);
    p.setBrush(body.lighter(108));
    p.drawRoundedRect(QRectF(-length * 0.21, -width * 0.36, length * 0.30, width * 0.72), 1.5, 1.5);
    // Headlights.
    p.setBrush(QColor(255, 248, 214));
    p.drawEllipse(QPointF(length / 2 - 1.6, -width * 0.30), 1.1, 1.1);
    p.drawEllipse(QPointF(length / 2 - 1.6, width * 0.30), 1.1, 1.1);
    p.restore();
}

void DrawGiveWaySign(QPainter& p, QPointF topCentre, qreal size) {
    p.save();
    // The factor is close to that of an equilateral triangle, whose height is about 0.866 of its
    // side.
    const qreal h = size * 0.87;
    p.setPen(QPen(QColor(110, 110, 110), 2));
    p.drawLine(topCentre + QPointF(0, h), topCentre + QPointF(0, h + size * 0.35));
    QPolygonF tri;
    tri << topCentre + QPointF(-size / 2, 0) << topCentre + QPointF(size / 2, 0)
        << topCentre + QPointF(0, h);
    p.setPen(QPen(QColor(196, 40, 40), std::max(1.5, size / 7.5), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 255));
    p.drawPolygon(tri);
    p.restore();
}

void DrawTree(QPainter& p, QPointF c, qreal radius, const QColor& leaf) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 55, 40, 40));
    p.drawEllipse(c + QPointF(radius * 0.25, radius * 0.3), radius, radius);
    // The highlight sits up and to the left, opposite the shadow. The far rim is about 1.5 radii
    // from it, beyond the gradient's end, and takes the dark end colour.
    QRadialGradient crown(c - QPointF(radius * 0.35, radius * 0.35), radius * 1.4);
    crown.setColorAt(0, leaf.lighter(125));
    crown.setColorAt(1, leaf.darker(118));
    p.setBrush(crown);
    p.drawEllipse(c, radius, radius);
    p.restore();
}

void DrawBracket(QPainter& p, qreal x0, qreal x1, qreal y, bool up, const QColor& ink) {
    p.save();
    p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const qreal s = up ? -1 : 1;
    const qreal mid = (x0 + x1) / 2;
    // The quarter limit keeps the curves of a narrow bracket from overlapping: a width of 8 gives
    // d = 2, and from 16 on it is 4. x0 must lie left of x1, or d turns negative and the tip
    // points the other way.
    const qreal d = std::min<qreal>(4, (x1 - x0) / 4);
    QPainterPath path(QPointF(x0, y));
    path.quadTo(QPointF(x0, y + s * d), QPointF(x0 + d, y + s * d));
    path.lineTo(QPointF(mid - d, y + s * d));
    path.quadTo(QPointF(mid, y + s * d), QPointF(mid, y + s * 2 * d));
    path.quadTo(QPointF(mid, y + s * d), QPointF(mid + d, y + s * d));
    path.lineTo(QPointF(x1 - d, y + s * d));
    path.quadTo(QPointF(x1, y + s * d), QPointF(x1, y));
    p.drawPath(path);
    p.restore();
}

qreal DrawFormula(QPainter& p, QPointF baseline, const QString& markup, int pixels,
                  const QColor& ink, int align) {
    // Centre and right alignment need the width before drawing starts, so the formula is laid out
    // twice. A width of 100 starts 50 or 100 pixels left of the anchor.
    const qreal width = FormulaWidth(markup, pixels);
    QPointF at = baseline;
    if (align == 0)
        at.rx() -= width / 2;
    else if (align > 0)
        at.rx() -= width;
    p.save();
    // LayOut takes the colour of both letters and bars from this pen.
    p.setPen(ink);
    LayOut(&p, at, markup, pixels);
    p.restore();
    return width;
}

qreal FormulaWidth(const QString& markup, int pixels) {
    return LayOut(nullptr, QPointF(0, 0), markup, pixels);
}

void DrawArrowHead(QPainter& p, QPointF tip, qreal angle, qreal size, const QColor& ink) {
    p.save();
    p.translate(tip);
    p.rotate(angle);
    QPolygonF head;
    // The tip is the origin and the rest lies behind it, so the head ends exactly at the given
    // point.
    head << QPointF(0, 0) << QPointF(-size, -size * 0.45) << QPointF(-size * 0.75, 0)
         << QPointF(-size, size * 0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(head);
    p.restore();
}

} // namespace Art
