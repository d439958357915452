// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared drawing pieces of the program's pictures: the paper background, the palette, the
// road and vehicle motifs and a small formula writer for the labels of the diagrams.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace Art {

enum class Language { Hungarian, English };

// A calm palette: the controls in front of the pictures are dark blue/grey, so the pictures
// stay light and muted.
namespace Ink {
inline const QColor Paper{244, 241, 234};
inline const QColor Slate{74, 85, 96};
inline const QColor SlateLight{132, 142, 152};
inline const QColor Asphalt{184, 188, 193};
inline const QColor AsphaltEdge{160, 165, 171};
inline const QColor Marking{252, 252, 250};
inline const QColor Verge{221, 229, 211};
inline const QColor VergeDark{196, 210, 184};
inline const QColor Kerb{206, 204, 196};
inline const QColor MainRoad{63, 111, 160};  // main-road vehicles and their times
inline const QColor MinorRoad{181, 101, 63}; // minor-road vehicles and their times
inline const QColor Critical{214, 132, 52};  // the critical gap t_c
inline const QColor FollowUp{98, 152, 104};  // the follow-up gaps t_f
inline const QColor Navy{0, 0, 128};
inline const QColor Maroon{128, 0, 0};
} // namespace Ink

// The background of the exercise pictures: a light paper tone with a faint grain. The grain
// depends only on the pixel position, so any part of the picture can be compared with it.
void PaintPaper(QImage& image);
QImage PlainPaper(int width, int height);

QFont Sans(int pixels, bool bold = false, bool italic = false);

// A car seen from above, centred at c, its front pointing along angle degrees
// (0 = east, 90 = south).
void DrawCar(QPainter& p, QPointF c, qreal angle, const QColor& body, qreal length = 32,
             qreal width = 15);

// The inverted give-way triangle on a short post; top is the triangle's upper edge.
void DrawGiveWaySign(QPainter& p, QPointF topCentre, qreal size);

// A round tree crown seen from above.
void DrawTree(QPainter& p, QPointF c, qreal radius, const QColor& leaf);

// A horizontal bracket from x0 to x1 at height y, its tip pointing up (up = true) or down,
// with a label beside the tip.
void DrawBracket(QPainter& p, qreal x0, qreal x1, qreal y, bool up, const QColor& ink);

// Writes a short formula. Letters are set in italics as variables; "_{..}" is a subscript,
// "\bar{..}" puts a bar over its content and "\rm{..}" keeps it upright.
// Returns the width used. align: -1 left, 0 centre, +1 right of the anchor.
qreal DrawFormula(QPainter& p, QPointF baseline, const QString& markup, int pixels,
                  const QColor& ink, int align = -1);
qreal FormulaWidth(const QString& markup, int pixels);

void DrawArrowHead(QPainter& p, QPointF tip, qreal angle, qreal size, const QColor& ink);

} // namespace Art
