// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small formula setter for the help documents and sheets. The markup is a little TeX:
//
//   letters          italic, as variables        digits, operators   upright
//   x_{i}  x^{2}     subscript, superscript      \frac{a}{b}         fraction
//   \sqrt{x}         square root                 \bar{x}             bar over x
//   \rm{veh/h}       upright text                \,  \;              thin and wide space
//
// Binary operators (= + − × · ≤ ≥ ≈ <) get space around them unless they open a group,
// so "−q" in an exponent stays tight. Sizes are in points of the painter's coordinates.

#include <QColor>
#include <QString>

#include <memory>

class QPaintDevice;
class QPainter;
class QPointF;

namespace HelpArt {

class Formula {
public:
    Formula(const QString& markup, double pointSize);
    ~Formula();
    Formula(Formula&&) noexcept;
    Formula& operator=(Formula&&) noexcept;

    double Width() const;
    double Ascent() const;  // above the baseline
    double Descent() const; // below the baseline
    double Height() const { return Ascent() + Descent(); }

    // Draws with the baseline's left end at the point.
    void Draw(QPainter& painter, const QPointF& baselineLeft, const QColor& ink) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};

// The serif family of the documents, whose italics set the variables.
QString FormulaFamily();

// A device of 72 dots per inch for measuring text: the documents and sheets are laid out
// in points, and a font measured on the screen would be a third too wide.
const QPaintDevice* PointDevice();

} // namespace HelpArt
