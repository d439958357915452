// SPDX-License-Identifier: GPL-3.0-or-later
#include "teaching/documents/formula.h"

#include "teaching/documents/markup.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace HelpArt {

// Turns a small TeX-like markup string into a tree of boxes and paints it with QPainter. The
// Formula constructor runs the recursive-descent Parser, which throws std::invalid_argument on
// markup it cannot read, then lays the tree out once at the given point size. Layout works from
// the leaves up: a node takes its size from its children's width, ascent and descent. Draw walks
// the tree with those stored sizes, so it needs a finished Layout, and the multiples of size that
// place scripts, bars and rules stand in both and must be changed together.
QString FormulaFamily() {
    return SerifFamily;
}

// Built on the first call and kept until the program ends, so callers may hold the pointer. 72
// dots per inch are 72 / 0.0254 = 2834.6 dots per metre, rounded to 2835; a font of 10 points then
// measures as 10 units.
const QPaintDevice* PointDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(2835); // 72 dots per inch
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

namespace {

QFont FontOf(double size, bool italic) {
    QFont font(FormulaFamily());
    font.setPointSizeF(size);
    font.setItalic(italic);
    // Hinting fits glyphs to the pixel grid of a device, and widths measured at 72 dpi could then
    // differ from what another device draws.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

// The minus here is the sign −, not the ASCII hyphen; a hyphen is set as an ordinary upright
// character without space around it.
bool IsOperator(QChar ch) {
    static const QString operators = QString::fromUtf8("=+−×·≤≥≈<>±");
    return operators.contains(ch);
}

bool IsRelation(QChar ch) {
    static const QString relations = QString::fromUtf8("=≤≥≈<>");
    return relations.contains(ch);
}

} // namespace

// One struct serves all kinds, and kind decides which fields count. A Fraction has two children,
// numerator then denominator; Root and Bar have one, their body. A Text node holds at least one
// character, which the calls of text.back() in the parser rely on.
struct Formula::Node {
    enum class Kind { Row, Text, Scripts, Fraction, Root, Bar, Space };
    Kind kind = Kind::Row;
    // Text
    QString text;
    bool italic = false;
    // Only operators get pads. Layout counts them into the width, and Draw skips the left one
    // before it writes the text.
    double leftPad = 0, rightPad = 0;            // in em
    double spaceEm = 0;                          // Space
    std::vector<std::unique_ptr<Node>> children; // Row: items; Scripts: base, sub, sup
    // The two script children exist even when unused, as empty rows; these flags decide whether
    // they are laid out and drawn.
    bool hasSub = false, hasSup = false;

    // Layout, computed for the size the node is set at.
    double size = 10;
    double width = 0, ascent = 0, descent = 0;

    void Layout(double pointSize);
    void Draw(QPainter& p, double x, double baseline, const QColor& ink) const;
};

namespace {

using Node = Formula::Node;

std::unique_ptr<Node> MakeRow() {
    auto row = std::make_unique<Node>();
    row->kind = Node::Kind::Row;
    return row;
}

class Parser {
public:
    explicit Parser(const QString& markup) : m_text(markup) {}

    std::unique_ptr<Node> ParseAll() {
        auto row = ParseRow(false);
        // A row outside any group ends only at the end of the text. The position can still differ
        // here after an unclosed \rm{, whose branch steps one past the end for the missing brace.
        if (m_pos != m_text.size()) {
            throw std::invalid_argument("formula: unbalanced braces in " + m_text.toStdString());
        }
        return row;
    }

private:
    QChar Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : QChar(); }

    // Reads the argument of a command or script: a braced row or else one character, so \frac12 is
    // one over two. At the end of the text the argument is an empty row.
    std::unique_ptr<Node> ParseGroup() {
        if (Peek() == QLatin1Char('{')) {
            ++m_pos;
            auto row = ParseRow(true);
            if (Peek() != QLatin1Char('}')) {
                throw std::invalid_argument("formula: missing } in " + m_text.toStdString());
            }
            ++m_pos;
            return row;
        }
        // A single character as the argument.
        auto row = MakeRow();
        if (m_pos < m_text.size()) {
            // A space counts as that one character and AddCharacter then drops it: "\bar x" puts
            // the bar over an empty row and sets x after it.
            AddCharacter(*row, m_text[m_pos++], false);
        }
        return row;
    }

    // Takes all letters that follow the backslash, so "\sqrtx" is read as the unknown command
    // sqrtx. Without a letter it takes one character, as for the spaces. A backslash at the very
    // end gives an empty name, which ParseRow rejects.
    QString ReadCommand() {
        QString name;
        while (m_pos < m_text.size() && m_text[m_pos].isLetter()) {
            name += m_text[m_pos++];
        }
        if (name.isEmpty() && m_pos < m_text.size()) {
            name = m_text[m_pos++];
        }
        return name;
    }

    void AddCharacter(Node& row, QChar ch, bool upright) {
        // Only letters with codes below 0x250 become italic; a Greek letter such as α (0x3B1) is
        // set upright.
        const bool italic = !upright && ch.isLetter() && ch.unicode() < 0x250;
        if (ch == QLatin1Char(' ')) {
            return; // spacing comes from the operators and \, \;
        }
        if (IsOperator(ch)) {
            auto op = std::make_unique<Node>();
            op->kind = Node::Kind::Text;
            op->text = ch;
            // An operator at the start of a row, after another operator or after "(" is a sign and
            // not a binary operator, so it stays tight: in "a−b" the minus gets 0.19 em on both
            // sides, in "(−b" none. Relations keep their 0.26 em even there. A preceding script,
            // fraction or space node is not Text, so the operator after it is padded.
            const bool opens =
                row.children.empty() || (row.children.back()->kind == Node::Kind::Text &&
                                         (IsOperator(row.children.back()->text.back()) ||
                                          row.children.back()->text.back() == QLatin1Char('(')));
            const double pad = IsRelation(ch) ? 0.26 : 0.19;
            if (!opens || IsRelation(ch)) {
                op->leftPad = pad;
                op->rightPad = pad;
            }
            row.children.push_back(std::move(op));
            return;
        }
        // Letters of one kind join one run, so kerning applies within it.
        if (!row.children.empty()) {
            Node& last = *row.children.back();
            // The test for an operator is needed besides the pads: a tight sign has no pads
            // either, and without the test a following digit would join its node.
            if (last.kind == Node::Kind::Text && last.italic == italic && last.leftPad == 0 &&
                last.rightPad == 0 && !IsOperator(last.text.back())) {
                last.text += ch;
                return;
            }
        }
        auto text = std::make_unique<Node>();
        text->kind = Node::Kind::Text;
        text->text = ch;
        text->italic = italic;
        row.children.push_back(std::move(text));
    }

    void AttachScript(Node& row, bool sub) {
        // The argument is parsed into a row of its own before this row is touched, so the last
        // item is still the base.
        auto argument = ParseGroup();
        Node* scripts = nullptr;
        // In x_{i}^{2} the second script joins the node made for the first, so both stand over
        // each other at one base. A second subscript on the same node replaces the first.
        if (!row.children.empty() && row.children.back()->kind == Node::Kind::Scripts) {
            scripts = row.children.back().get();
        } else {
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Scripts;
            std::unique_ptr<Node> base;
            if (!row.children.empty()) {
                Node& last = *row.children.back();
                // Only the last character of a text run carries the script.
                if (last.kind == Node::Kind::Text && last.text.size() > 1) {
                    // Splits the run: "ab" followed by _{i} leaves "a" in the row and makes "b"
                    // the base. A run of one character is moved whole by the other branch, which
                    // keeps an empty Text node out of the row.
                    base = std::make_unique<Node>();
                    base->kind = Node::Kind::Text;
                    base->italic = last.italic;
                    base->text = last.text.right(1);
                    last.text.chop(1);
                } else {
                    base = std::move(row.children.back());
                    row.children.pop_back();
                }
            } else {
                // A script with nothing before it gets an empty row as base, which has no width
                // but still the minimum height of a row.
                base = MakeRow();
            }
            node->children.push_back(std::move(base));
            node->children.push_back(MakeRow());
            node->children.push_back(MakeRow());
            row.children.push_back(std::move(node));
            scripts = row.children.back().get();
        }
        if (sub) {
            scripts->children[1] = std::move(argument);
            scripts->hasSub = true;
        } else {
            scripts->children[2] = std::move(argument);
            scripts->hasSup = true;
        }
    }

    // Reads items until the end of the text or, in a group, up to the closing brace, which is left
    // for the caller to consume. The upright flag holds for characters directly in this row;
    // nested groups and script arguments are read with it off.
    std::unique_ptr<Node> ParseRow(bool inGroup, bool upright = false) {
        auto row = MakeRow();
        while (m_pos < m_text.size()) {
            const QChar ch = m_text[m_pos];
            if (ch == QLatin1Char('}')) {
                if (!inGroup) {
                    throw std::invalid_argument("formula: unexpected } in " + m_text.toStdString());
                }
                break;
            }
            if (ch == QLatin1Char('{')) {
                // ParseGroup consumes the opening brace itself, so the position must not advance
                // before this call.
                row->children.push_back(ParseGroup());
                continue;
            }
            ++m_pos;
            if (ch == QLatin1Char('_') || ch == QLatin1Char('^')) {
                AttachScript(*row, ch == QLatin1Char('_'));
            } else if (ch == QLatin1Char('\\')) {
                const QString command = ReadCommand();
                if (command == QLatin1String("frac")) {
                    auto node = std::make_unique<Node>();
                    node->kind = Node::Kind::Fraction;
                    node->children.push_back(ParseGroup());
                    node->children.push_back(ParseGroup());
                    row->children.push_back(std::move(node));
                } else if (command == QLatin1String("sqrt") || command == QLatin1String("bar")) {
                    auto node = std::make_unique<Node>();
                    node->kind =
                        command == QLatin1String("sqrt") ? Node::Kind::Root : Node::Kind::Bar;
                    node->children.push_back(ParseGroup());
                    row->children.push_back(std::move(node));
                } else if (command == QLatin1String("rm")) {
                    if (Peek() != QLatin1Char('{')) {
                        throw std::invalid_argument("formula: \\rm needs braces");
                    }
                    ++m_pos;
                    auto inner = ParseRow(true, true);
                    // Steps over the closing brace without testing for it. If it is missing, the
                    // position lands beyond the end, and the check in ParseGroup or ParseAll
                    // throws.
                    ++m_pos;
                    row->children.push_back(std::move(inner));
                } else if (command == QLatin1String(",") || command == QLatin1String(";")) {
                    auto space = std::make_unique<Node>();
                    space->kind = Node::Kind::Space;
                    space->spaceEm = command == QLatin1String(",") ? 0.17 : 0.3;
                    row->children.push_back(std::move(space));
                } else {
                    throw std::invalid_argument("formula: unknown command \\" +
                                                command.toStdString());
                }
            } else {
                AddCharacter(*row, ch, upright);
            }
        }
        return row;
    }

    QString m_text;
    qsizetype m_pos = 0;
};

// Applied anew at each level: in a formula of 10 points a script is set at 7.2 and a script on
// that script at about 5.2.
constexpr double ScriptScale = 0.72;

// How high the ink of a node reaches above the baseline.
double InkTop(const Node& node) {
    // Needs the size that Layout stored. The rectangle's y axis points down from the baseline, so
    // ink above it has a negative top. Text gives its real ink height, so a bar sits closer over
    // "x" than over "h"; kinds other than Text and Row give their whole ascent.
    if (node.kind == Node::Kind::Text) {
        return -QFontMetricsF(FontOf(node.size, node.italic), PointDevice())
                    .tightBoundingRect(node.text)
                    .top();
    }
    if (node.kind == Node::Kind::Row) {
        double top = 0;
        for (const auto& child : node.children) {
            top = std::max(top, InkTop(*child));
        }
        return top;
    }
    return node.ascent;
}

// Whether a node is set in italics as a whole (a variable).
bool ItalicBody(const Node& node) {
    if (node.kind == Node::Kind::Text) {
        return node.italic;
    }
    // ParseGroup wraps an argument in a row, so the x of \bar{x} is found only by looking through
    // it. "ab" is one italic run and counts; "a2" is two items and does not.
    if (node.kind == Node::Kind::Row && node.children.size() == 1) {
        return ItalicBody(*node.children.front());
    }
    return false;
}

} // namespace

void Formula::Node::Layout(double pointSize) {
    size = pointSize;
    switch (kind) {
    case Kind::Space:
        width = spaceEm * size;
        ascent = descent = 0;
        break;
    case Kind::Text: {
        const QFontMetricsF metrics(FontOf(size, italic), PointDevice());
        width = metrics.horizontalAdvance(text) + (leftPad + rightPad) * size;
        // Italic letters lean past their advance; a little room keeps them off what follows.
        if (italic) {
            width += 0.06 * size;
        }
        // The font's own ascent and descent are cut down so that stacked parts, as in a fraction,
        // stand closer together.
        ascent = metrics.ascent() * 0.86;
        descent = metrics.descent() * 0.8;
        break;
    }
    case Kind::Row:
        width = 0;
        // Least height of a row, so that an empty argument still keeps its room and a row of low
        // letters is as tall as one of 0.7 em.
        ascent = 0.7 * size;
        descent = 0.2 * size;
        for (auto& child : children) {
            child->Layout(size);
            width += child->width;
            ascent = std::max(ascent, child->ascent);
            descent = std::max(descent, child->descent);
        }
        break;
    case Kind::Scripts: {
        Node& base = *children[0];
        base.Layout(size);
        // Scripts sit close to an italic letter: drop the room kept after it.
        if (base.kind == Kind::Text && base.italic) {
            // Takes back most of the 0.06 em added for italics. The base's Layout has just set the
            // width afresh, so repeating the layout does not shrink it further.
            base.width -= 0.05 * size;
        }
        const double scriptSize = size * ScriptScale;
        double scriptWidth = 0;
        ascent = base.ascent;
        descent = base.descent;
        if (hasSub) {
            children[1]->Layout(scriptSize);
            // Both scripts start at the same x, so the wider one sets the width and they are not
            // added up.
            scriptWidth = std::max(scriptWidth, children[1]->width);
            descent = std::max(descent, 0.24 * size + children[1]->descent);
        }
        if (hasSup) {
            children[2]->Layout(scriptSize);
            scriptWidth = std::max(scriptWidth, children[2]->width);
            ascent = std::max(ascent, 0.42 * size + children[2]->ascent);
        }
        width = base.width + scriptWidth + 0.04 * size;
        break;
    }
    case Kind::Fraction: {
        children[0]->Layout(size);
        children[1]->Layout(size);
        const double axis = 0.27 * size; // the bar sits at the height of the minus sign
        const double gap = 0.16 * size;
        width = std::max(children[0]->width, children[1]->width) + 0.3 * size;
        // Both parts keep the full size. At 10 points the bar lies 2.7 above the baseline and the
        // gap is 1.6, so the ascent is 4.3 plus the numerator's height and the descent is the
        // denominator's height less 1.1.
        ascent = axis + gap + children[0]->descent + children[0]->ascent;
        descent = -axis + gap + children[1]->ascent + children[1]->descent;
        break;
    }
    case Kind::Root: {
        Node& body = *children[0];
        body.Layout(size);
        width = body.width + 0.75 * size;
        ascent = body.ascent + 0.18 * size;
        descent = body.descent + 0.04 * size;
        break;
    }
    case Kind::Bar: {
        Node& body = *children[0];
        body.Layout(size);
        width = body.width;
        // Draw puts the bar 0.1 em above the ink with a pen of 0.05 em, so its upper edge is at
        // 0.125 em; the 0.14 em reserved here covers it.
        ascent = std::max(body.ascent, InkTop(body) + 0.14 * size);
        descent = body.descent;
        break;
    }
    }
}

void Formula::Node::Draw(QPainter& p, double x, double baseline, const QColor& ink) const {
    switch (kind) {
    case Kind::Space:
        break;
    case Kind::Text:
        p.setFont(FontOf(size, italic));
        // Text is drawn in the pen's colour, and a fraction, root or bar drawn before may have
        // left its own pen set.
        p.setPen(ink);
        p.drawText(QPointF(x + leftPad * size, baseline), text);
        break;
    case Kind::Row:
        for (const auto& child : children) {
            child->Draw(p, x, baseline, ink);
            x += child->width;
        }
        break;
    case Kind::Scripts: {
        const Node& base = *children[0];
        base.Draw(p, x, baseline, ink);
        const double scriptX = x + base.width + 0.02 * size;
        if (hasSub) {
            children[1]->Draw(p, scriptX, baseline + 0.24 * size, ink);
        }
        if (hasSup) {
            children[2]->Draw(p, scriptX, baseline - 0.42 * size, ink);
        }
        break;
    }
    case Kind::Fraction: {
        const Node& top = *children[0];
        const Node& bottom = *children[1];
        const double axis = baseline - 0.27 * size;
        const double gap = 0.16 * size;
        // The numerator's descent ends one gap above the bar, and below it the denominator's
        // ascent begins one gap under the bar. The narrower part is centred in the common width.
        top.Draw(p, x + (width - top.width) / 2, axis - gap - top.descent, ink);
        bottom.Draw(p, x + (width - bottom.width) / 2, axis + gap + bottom.ascent, ink);
        p.setPen(QPen(ink, 0.055 * size, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x + 0.08 * size, axis), QPointF(x + width - 0.08 * size, axis));
        break;
    }
    case Kind::Root: {
        const Node& body = *children[0];
        const double top = baseline - ascent;
        const double bottom = baseline + descent;
        QPainterPath sign;
        sign.moveTo(x + 0.05 * size, baseline - 0.3 * size);
        sign.lineTo(x + 0.2 * size, baseline - 0.38 * size);
        sign.lineTo(x + 0.38 * size, bottom - 0.02 * size);
        // The stroke ends 0.62 em from the left and the body starts at 0.68 em, inside the 0.75 em
        // that Layout adds. The top line lies 0.03 em below the node's top, half the pen's width,
        // so its upper edge meets the top.
        sign.lineTo(x + 0.62 * size, top + 0.03 * size);
        sign.lineTo(x + width, top + 0.03 * size);
        p.setPen(QPen(ink, 0.06 * size, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // drawPath also fills with the current brush, so one set by the caller would fill the
        // sign.
        p.setBrush(Qt::NoBrush);
        p.drawPath(sign);
        body.Draw(p, x + 0.68 * size, baseline, ink);
        break;
    }
    case Kind::Bar: {
        const Node& body = *children[0];
        body.Draw(p, x, baseline, ink);
        const double y = baseline - InkTop(body) - 0.1 * size;
        // Over an italic letter the bar leans with it, to the right.
        const double lean = ItalicBody(body) ? 0.12 * size : 0.0;
        p.setPen(QPen(ink, 0.05 * size, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x + 0.1 * size + lean, y), QPointF(x + width + lean - 0.06 * size, y));
        break;
    }
    }
}

// A parse error leaves the constructor as an exception before any layout. The size is fixed from
// here on; another size needs a new Formula.
Formula::Formula(const QString& markup, double pointSize) : m_root(Parser(markup).ParseAll()) {
    m_root->Layout(pointSize);
}

// The destructor and the moves are defined here because unique_ptr needs the complete Node to
// delete it, and the header only declares it. A moved-from Formula has no root: it may be
// destroyed or assigned to, but not measured or drawn.
Formula::~Formula() = default;
Formula::Formula(Formula&&) noexcept = default;
Formula& Formula::operator=(Formula&&) noexcept = default;

double Formula::Width() const {
    return m_root->width;
}
double Formula::Ascent() const {
    return m_root->ascent;
}
double Formula::Descent() const {
    return m_root->descent;
}

void Formula::Draw(QPainter& painter, const QPointF& baselineLeft, const QColor& ink) const {
    // The nodes change font, pen and brush as they draw; saving and restoring keeps this and the
    // render hints from the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_root->Draw(painter, baselineLeft.x(), baselineLeft.y(), ink);
    painter.restore();
}

} // namespace HelpArt
