// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line field whose characters all pass one key filter before they are inserted,
// however they arrive: typed, pasted (keyboard, context menu, middle button), dropped or
// composed by an input method. Text that is not typed is run through the filter as if it
// were typed character by character, so nothing reaches the field that typing could not.
// Its cursor and selection never stay outside its text, where Qt's redo can leave them.

#include <QClipboard>
#include <QLineEdit>

#include <functional>

class FilteredLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit FilteredLineEdit(QWidget* parent = nullptr);

    // Sees each incoming character before the field inserts it; it may change it, or set
    // it to the null character to discard it (it empties the field itself if it wants).
    // Backspace reaches it as the character 8.
    using KeyFilter = std::function<void(QChar& key)>;
    void SetKeyFilter(KeyFilter filter) { m_filter = std::move(filter); }

    // Letters that pass the filter are shown and stored in upper case.
    void SetUpperCase(bool upperCase) { m_upperCase = upperCase; }
    bool UpperCase() const { return m_upperCase; }

    // The text as if typed at the cursor, one character after the other.
    void InsertFiltered(const QString& text);

public slots:
    // Hides QLineEdit::paste so that every paste of this field is filtered; the context
    // menu and the paste keys are wired to it too.
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Runs one character through the filter; false when it is discarded.
    bool Filter(QChar& key);
    // Brings a cursor or a selection that Qt left outside the text back into it.
    void KeepEditStateInText();

    KeyFilter m_filter;
    bool m_upperCase = false;
};
