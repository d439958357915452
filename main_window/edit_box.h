// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one-line edit boxes of the main window: a chosen background colour that stays
// when the box is disabled, a flat one-pixel border, a sunken border or none, and an
// optional flat bevel (two one-pixel edges inside the box that take two pixels of the
// text area on each side). The answer fields carry a tag and hand their focus changes
// and key presses to the window.

#include <QColor>
#include <QLineEdit>

#include <functional>

class QKeyEvent;
class QPainter;

enum class EditBorder { None, Flat, Sunken };

// The mark an answer field shows beside its colour, so that it can be told without
// seeing colours: a tick (correct), a cross (wrong), a half-filled disc (borderline).
enum class FieldMark { None, Wrong, Borderline, Correct };

class TEditBox : public QLineEdit {
    Q_OBJECT

public:
    explicit TEditBox(QWidget* parent, EditBorder border = EditBorder::Flat);

    int Tag = 0;
    // Focus moves between the controls of the window; a popup or another window taking
    // the focus calls neither.
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    // Runs before the box handles the key; returning true swallows it.
    std::function<bool(QKeyEvent*)> OnKeyDown;

    EditBorder Border() const { return m_border; }
    bool HasBevel() const { return m_bevel; }
    void SetBevel(bool bevel);
    // The answer fields' bevel is their focus mark: inside the flat border a white edge and
    // a black one, each a pixel wide, so that it stands out at least 3 : 1 from the border
    // and from every fill (the highlight and the three marks' colours). Other boxes keep
    // the toolkit's flat bevel of grey and button face.
    void SetBevelIsFocusMark(bool focusMark);
    bool BevelIsFocusMark() const { return m_bevelIsFocusMark; }

    FieldMark Mark() const { return m_mark; }
    // The sign is drawn at the right end of the text area, which gives it room.
    void SetMark(FieldMark mark);
    // Where the sign of the mark is drawn; empty without a mark.
    QRect MarkArea() const;

    // The area left for the text inside border and bevel.
    QRect TextArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The bevel and the flat border, over what the box has drawn.
    void PaintFrame(QPainter& painter) const;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateMargins();
    void PaintMark(QPainter& painter) const;

    EditBorder m_border;
    bool m_bevel = false;
    bool m_bevelIsFocusMark = false;
    FieldMark m_mark = FieldMark::None;
};

// Background colour of any edit box of the window, kept in every colour group so that
// a disabled box keeps it.
void SetEditColour(QLineEdit* edit, const QColor& colour);
QColor EditColour(const QLineEdit* edit);
// Text colour in the active and inactive groups; disabled text stays the style's grey.
void SetEditTextColour(QLineEdit* edit, const QColor& colour);
// The colour of an answer field's state, with a text that can be read on it: dark on the
// gold of a borderline answer, which keeps its text to be corrected; the desktop's caption
// text (white) on the highlight and green (5.1 : 1), dark on the orange-red (white on it
// would be 3.4 : 1).
void SetAnswerColour(QLineEdit* field, const QColor& colour);
