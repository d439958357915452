// SPDX-License-Identifier: GPL-3.0-or-later
#include "sign_in_window/filtered_line_edit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

namespace {
constexpr QChar kBackspace{8};
}

FilteredLineEdit::FilteredLineEdit(QWidget* parent) : QLineEdit(parent) {
    // A redo changes the text, the cursor or the selection, and signals the change.
    connect(this, &QLineEdit::textChanged, this, &FilteredLineEdit::KeepEditStateInText);
    connect(this, &QLineEdit::cursorPositionChanged, this, &FilteredLineEdit::KeepEditStateInText);
    connect(this, &QLineEdit::selectionChanged, this, &FilteredLineEdit::KeepEditStateInText);
}

// Qt's line control can come out of a redo with a cursor or a selection that does not fit
// its text, and whatever arrives next then lands in the wrong place:
// - it records the cursor of an undo step boundary only after moving past the first
//   character inserted behind it, so a redo that ends at that boundary puts the cursor one
//   place on: behind the end of the text when the insertion was at the end. A letter typed,
//   pasted or committed there arrives behind a blank that QString fills the gap with, and
//   emptying the field (the practice button) leaves the cursor behind the end of the empty
//   text;
// - a redo of deleting a selection that had the cursor at its start (one made leftwards)
//   restores a selection from -1 to 1, hidden while the field is empty; the next inserted
//   characters then remove text from before its start and get lost.
// Whichever way the redo came (keys, context menu, slot), the cursor goes back into the text
// and such a selection is dropped before anything else can use them. An empty field has no
// selection to show, so it keeps none.
void FilteredLineEdit::KeepEditStateInText() {
    const int end = static_cast<int>(text().size());
    if (cursorPosition() < 0 || cursorPosition() > end) {
        setCursorPosition(std::clamp(cursorPosition(), 0, end));
    }
    if (end == 0 || (hasSelectedText() && (selectionStart() < 0 || selectionEnd() > end))) {
        deselect();
    }
}

bool FilteredLineEdit::Filter(QChar& key) {
    if (m_filter) {
        m_filter(key);
    }
    if (key.isNull()) {
        return false;
    }
    if (m_upperCase) {
        key = key.toUpper();
    }
    return true;
}

void FilteredLineEdit::InsertFiltered(const QString& text) {
    for (const QChar original : text) {
        QChar key = original;
        if (!Filter(key)) {
            continue;
        }
        if (key == kBackspace) {
            backspace();
        } else {
            insert(QString(key));
        }
    }
}

void FilteredLineEdit::paste(QClipboard::Mode mode) {
    if (isReadOnly()) {
        return;
    }
    InsertFiltered(QApplication::clipboard()->text(mode));
}

void FilteredLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool shortcut =
        modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
        // Not typed characters: Enter goes on to the window's default button, Delete edits.
        QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Backspace:
        if (!shortcut) {
            QChar key = kBackspace;
            if (Filter(key)) {
                QLineEdit::keyPressEvent(event);
            }
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    const QString text = event->text();
    // Qt inserts the text of a key with Ctrl or Ctrl+Shift when it is a formatting
    // character (soft hyphen, zero-width joiners, direction marks: some layouts type them
    // so): such a key is a typed character like any other.
    const bool typedWithCtrl =
        shortcut && !text.isEmpty() && text.front().category() == QChar::Other_Format;
    if (text.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (shortcut && !typedWithCtrl) {
        // Editing shortcuts (Ctrl+C, Ctrl+Z, Ctrl+arrows ...) act by key and modifiers; their
        // text is kept from the field, so that nothing reaches it around the filter.
        QKeyEvent withoutText(event->type(), event->key(), event->modifiers(), QString(),
                              event->isAutoRepeat(), event->count());
        QLineEdit::keyPressEvent(&withoutText);
        event->setAccepted(withoutText.isAccepted());
        return;
    }
    if (text.size() > 1) {
        InsertFiltered(text);
        event->accept();
        return;
    }
    QChar key = text.front();
    if (!Filter(key)) {
        event->accept();
        return;
    }
    if (key == text.front()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), QString(key),
                      event->isAutoRepeat(), event->count());
    QLineEdit::keyPressEvent(&changed);
    event->setAccepted(changed.isAccepted());
}

void FilteredLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The composition is shown as usual; the committed text goes through the filter.
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&withoutCommit);
    InsertFiltered(event->commitString());
    event->accept();
}

void FilteredLineEdit::dropEvent(QDropEvent* event) {
    // A drag inside the field moves text that has passed the filter already.
    if (event->source() == this || !event->mimeData()->hasText() || isReadOnly()) {
        QLineEdit::dropEvent(event);
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    InsertFiltered(event->mimeData()->text());
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void FilteredLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The standard Paste item calls QLineEdit::paste directly: turn it to the filtered one.
    for (QAction* action : menu->actions()) {
        if (disconnect(action, &QAction::triggered, this, &QLineEdit::paste)) {
            connect(action, &QAction::triggered, this, [this] { paste(); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void FilteredLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The X11 selection paste of the middle button.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QApplication::clipboard()->supportsSelection()) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        paste(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
