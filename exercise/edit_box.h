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

    EditBorder m_border;
    bool m_bevel = false;
};

// Background colour of any edit box of the window, kept in every colour group so that
// a disabled box keeps it.
void SetEditColour(QLineEdit* edit, const QColor& colour);
QColor EditColour(const QLineEdit* edit);
// Text colour in the active and inactive groups; disabled text stays the style's grey.
void SetEditTextColour(QLineEdit* edit, const QColor& colour);
// The colour of an answer field's state, with a text that can be read on it: dark on the
// gold of a borderline answer, which keeps its text to be corrected; the desktop's caption
// text (white) on the highlight, green and orange-red.
void SetAnswerColour(QLineEdit* field, const QColor& colour);
