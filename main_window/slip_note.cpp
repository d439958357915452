// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/slip_note.h"

#include "ui/fonts.h"
#include "main_window/edit_box.h"
#include "main_window/main_form.h"
#include "run/exercise_run.h"

#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {
constexpr int NoteWidth = 300; // at most
constexpr int NarrowestNote = 170;
constexpr int Gap = 6;    // between the field and the note
constexpr int Margin = 4; // between the note and the window's edge

// The message's plain text as rich text: the help's symbols t_a, t_f2, h_j with their
// subscripts lowered.
QString RichText(const QString& plain) {
    static const QRegularExpression symbol(
        QStringLiteral("(?<![A-Za-z])([A-Za-zτ])_([A-Za-z0-9]+)"));
    QString html = plain.toHtmlEscaped();
    html.replace(symbol, QStringLiteral("<i>\\1</i><sub>\\2</sub>"));
    return html;
}
} // namespace

TSlipNote::TSlipNote(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("SlipNote"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // A note of paper colour with a dark gold frame, so that it reads as advice beside the
    // gold and orange-red marks rather than as another mark.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 250, 225));
    colours.setColor(QPalette::WindowText, QColor(120, 88, 8));
    setPalette(colours);
    // It never takes the focus from the field: the student types on at once.
    setFocusPolicy(Qt::NoFocus);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("SlipNoteText"));
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::RichText);
    m_label->setFont(Verdana(11));
    m_label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_label->setFocusPolicy(Qt::NoFocus);
    QPalette text = m_label->palette();
    text.setColor(QPalette::WindowText, QColor(40, 40, 40));
    text.setColor(QPalette::Link, QColor(0, 70, 160));
    m_label->setPalette(text);
    connect(m_label, &QLabel::linkActivated, this,
            [this] { emit solutionRequested(m_step, m_tag); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 5, 7, 6);
    layout->addWidget(m_label);
    hide();
}

void TSlipNote::ShowBeside(const SlipNote& note, const QWidget& field,
                           const std::vector<QRect>& avoid) {
    const QString html = QStringLiteral("%1<br/>%2<br/><a href=\"solution\">%3</a>")
                             .arg(RichText(note.message), note.mistakesLeft.toHtmlEscaped(),
                                  note.solutionStep.toHtmlEscaped());
    m_label->setText(html);
    m_step = note.solutionStepKey;
    m_tag = note.tag;
    // What a screen reader says is what the eye reads.
    const QString plain =
        note.message + QLatin1Char(' ') + note.mistakesLeft + QLatin1Char(' ') + note.solutionStep;
    setAccessibleName(note.message);
    setAccessibleDescription(plain);
    // Beside the field: to its right, below it, to its left or above it, the first place
    // that covers no other answer field (a student may be about to click one), else the one
    // that covers least of them; never over the field itself, always inside the window.
    const QWidget* area = parentWidget();
    const QRect f = field.geometry();
    const QMargins margins = layout()->contentsMargins();
    auto sized = [&](int width) {
        width = std::clamp(width, NarrowestNote, NoteWidth);
        const int textWidth = width - margins.left() - margins.right();
        return QSize(width, m_label->heightForWidth(textWidth) + margins.top() + margins.bottom());
    };
    auto inside = [&](QRect r) {
        r.moveLeft(
            std::clamp(r.left(), Margin, std::max(Margin, area->width() - Margin - r.width())));
        r.moveTop(
            std::clamp(r.top(), Margin, std::max(Margin, area->height() - Margin - r.height())));
        return r;
    };
    const int rightRoom = area->width() - Margin - (f.right() + 1 + Gap);
    const int leftRoom = f.left() - Gap - Margin;
    const QSize toTheRight = sized(rightRoom);
    const QSize toTheLeft = sized(leftRoom);
    const QSize wide = sized(NoteWidth);
    const QRect places[] = {
        inside(QRect(QPoint(f.right() + 1 + Gap, f.top() - 2), toTheRight)),
        inside(QRect(QPoint(f.left(), f.bottom() + 1 + Gap), wide)),
        inside(QRect(QPoint(f.left() - Gap - toTheLeft.width(), f.top() - 2), toTheLeft)),
        inside(QRect(QPoint(f.left(), f.top() - Gap - wide.height()), wide)),
    };
    auto covered = [&](const QRect& r) {
        if (r.intersects(f)) {
            return std::numeric_limits<long long>::max();
        }
        long long overlap = 0;
        for (const QRect& other : avoid) {
            const QRect common = r.intersected(other);
            overlap += static_cast<long long>(common.width()) * common.height();
        }
        return overlap;
    };
    const QRect* best = &places[0];
    for (const QRect& place : places) {
        if (covered(place) < covered(*best)) {
            best = &place;
        }
    }
    const int textWidth = best->width() - margins.left() - margins.right();
    m_label->setFixedSize(textWidth, best->height() - margins.top() - margins.bottom());
    setFixedSize(best->size());
    const int x = best->left();
    const int y = best->top();
    move(x, y);
    raise();
    show();
}

void TSlipNote::Clear() {
    hide();
    m_label->clear();
    setAccessibleName(QString());
    setAccessibleDescription(QString());
}

QString TSlipNote::Text() const {
    return isVisibleTo(parentWidget()) ? m_label->text() : QString();
}

// The run's message of the last answer, beside its field; none, or none any more, hides it.
void TMainForm::ShowSlipNote() {
    const SlipNote& note = m_run.slipNote();
    TEditBox* field = note.tag != 0 ? AnswerField(note.tag) : nullptr;
    if (field == nullptr || !field->isVisibleTo(this)) {
        SlipNoteBox->Clear();
        return;
    }
    std::vector<QRect> others;
    for (const TEditBox* other : m_answerFields) {
        if (other != field && other->isVisibleTo(this)) {
            others.push_back(other->geometry());
        }
    }
    SlipNoteBox->ShowBeside(note, *field, others);
}
