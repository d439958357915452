// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the character filters of the sign-in window's name and Neptun code fields.
//
// The real sign-in window is built once (offscreen); classroom mode is pressed, so both
// fields are open. Each input is a script of what a student can do to the fields: type
// characters as keys (with or without modifiers), paste with the keyboard or the context
// menu, drop text, commit text from an input method, press Backspace, Delete, Enter, the
// cursor keys, select all, undo and redo (keys or context menu), switch fields, and press
// either mode button.
//
// Property, beyond no crash and no sanitizer finding, after every step:
//   - the name field holds only blanks, A-Z, a-z and the 18 Hungarian accented letters,
//     at most 50 of them; the Neptun code field only 0-9 and A-Z, at most 6;
//   - the cursor and the selection lie within the field's text;
//   - undo and redo bring back only texts the field has held during the input;
//   - the name and the Neptun code the sign-in hands to a run are copies of the two fields;
//   - a typed character that the field's rule refuses leaves the field empty; one that
//     it takes is inserted at the cursor (a small letter of the Neptun code as a capital)
//     when nothing is selected and the field is not full, and is dropped when it is full;
//   - Backspace and Delete remove the character before or after the cursor;
//   - text that arrives in one piece (a paste, a drop, an input method, a key with
//     several characters) acts as typed character by character: when it holds a refused
//     character the field ends as the characters after the last refused one would leave
//     an empty field; otherwise, with nothing selected and no backspace in it, its accepted
//     characters are inserted at the cursor as far as the field has room;
//   - Enter, Tab moving the focus and editing shortcuts type nothing; after the practice
//     button both fields are empty and closed, and nothing reaches them until classroom is
//     pressed.
//
// Script bytes: 'n'/'p' choose the name/Neptun field; 't' C types the character C
// (UTF-8, a stray byte stands for itself); 'K' M C types C with modifiers M; 'k' C C one
// key with two characters; 'v', 'm', 'd', 'i' N C... paste (keys), paste (context menu),
// drop, input method commit of N characters; 'b' Backspace, 'x' Delete, 'h' Home, 'e'
// End, 'l' Left, 'r' Right, 's' Shift+Left, 'a' select all, 'u' undo, 'y' redo (keys),
// 'U' undo, 'Y' redo (context menu), 'z' Enter, 'c'/'g' press classroom/practice. Any other
// byte is typed as itself.

#include "tests/support/controls.h"
#include "app/start_up.h"
#include "ui/dialogs.h"
#include "sign_in_window/filtered_line_edit.h"
#include "sign_in_window/sign_in_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QApplication* g_application = nullptr;
TSignInForm* g_form = nullptr;
// Its name and Neptun code fields.
FilteredLineEdit* g_name = nullptr;
FilteredLineEdit* g_code = nullptr;

// Every text each field (name, Neptun code) has held during the current input, as its
// change signal reported it; not recorded while an undo or redo is under way.
QSet<QString> g_held[2];
bool g_recording = true;

const QString kAccented = QStringLiteral("ÁÉÍÓŐÖÚŰÜáéíóőöúűü");
constexpr QChar kBackspace{8};

struct FieldRule {
    bool neptun;
    int maxLength;
};

bool Accepts(const FieldRule& rule, QChar c) {
    if (c == kBackspace) {
        return true;
    }
    if (rule.neptun) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
    }
    return c == u' ' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           kAccented.contains(c);
}

bool Holds(const FieldRule& rule, QChar c) {
    if (rule.neptun) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
    }
    return c != kBackspace && Accepts(rule, c);
}

QChar Shown(const FieldRule& rule, QChar c) {
    return rule.neptun && c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c;
}

[[noreturn]] void Fail(const char* what, const QString& before, const QString& after,
                       const QString& input) {
    std::fprintf(stderr,
                 "sign-in filter property broken: %s\nbefore: [%s]\nafter: [%s]\ninput: [%s]\n",
                 what, qPrintable(before), qPrintable(after), qPrintable(input));
    std::abort();
}

// The field's text after S arrives in one piece into an emptied field: what the
// characters after the last refused one leave.
QString AfterRefusal(const FieldRule& rule, const QString& text) {
    const qsizetype last = [&] {
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (!Accepts(rule, text[i])) {
                return i;
            }
        }
        return qsizetype(-1);
    }();
    QString field;
    for (qsizetype i = last + 1; i < text.size(); ++i) {
        if (text[i] == kBackspace) {
            field.chop(1);
        } else if (field.size() < rule.maxLength) {
            field.append(Shown(rule, text[i]));
        }
    }
    return field;
}

class Script {
public:
    Script(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_at >= m_size; }
    std::uint8_t Byte() { return AtEnd() ? 0 : m_data[m_at++]; }
    // One character: UTF-8, or the byte itself where it does not start a valid sequence.
    // A character beyond the basic plane comes as its two UTF-16 halves.
    QString Character() {
        if (AtEnd()) {
            return QString(QChar(u'a'));
        }
        const std::uint8_t lead = m_data[m_at];
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        if (length > 1 && m_at + length <= m_size) {
            QString decoded =
                QString::fromUtf8(reinterpret_cast<const char*>(m_data + m_at), length);
            if (!decoded.contains(QChar::ReplacementCharacter)) {
                m_at += length;
                return decoded;
            }
        }
        ++m_at;
        return QString(QChar(lead));
    }
    QString Characters() {
        const int count = Byte() % 24;
        QString text;
        for (int i = 0; i < count && !AtEnd(); ++i) {
            text += Character();
        }
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// The press alone: the field does nothing on a release, and every event costs time.
void SendKey(QWidget* field, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(field, &press);
}

// The key a keyboard sends for a typed character.
int KeyFor(QChar c) {
    switch (c.unicode()) {
    case 8:
        return Qt::Key_Backspace;
    case 9:
        return Qt::Key_Tab;
    case 10:
    case 13:
        return Qt::Key_Return;
    case 27:
        return Qt::Key_Escape;
    default:
        break;
    }
    if (c >= u'a' && c <= u'z') {
        return Qt::Key_A + (c.unicode() - u'a');
    }
    if (c >= u'A' && c <= u'Z') {
        return Qt::Key_A + (c.unicode() - u'A');
    }
    if (c >= u'0' && c <= u'9') {
        return Qt::Key_0 + (c.unicode() - u'0');
    }
    if (c == u' ') {
        return Qt::Key_Space;
    }
    return Qt::Key_unknown;
}

// Chooses the standard context menu's item whose text starts as given (as Qt labels it).
void ChooseFromContextMenu(FilteredLineEdit* field, const QString& item) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4),
                            field->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(field, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
        return;
    }
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(item)) {
            action->trigger();
        }
    }
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A drag from outside the field: it enters, and the text is dropped at its middle.
void Drop(FilteredLineEdit* field, const QString& text) {
    QMimeData mime;
    mime.setText(text);
    const QPoint middle(field->width() / 2, field->height() / 2);
    QDragEnterEvent enter(middle, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &enter);
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &drop);
}

void Commit(FilteredLineEdit* field, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(field, &event);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every box the window would show is answered at once.
    Dialogs::SetHandler([](const Dialogs::Request&) { return Dialogs::Answer::Ok; });
    g_application = new QApplication(*argc, *argv);
    g_form = new TSignInForm;
    g_name = Control<FilteredLineEdit>(*g_form, "Nev1Text");
    g_code = Control<FilteredLineEdit>(*g_form, "NeptunKodText");
    SignInForm = g_form;
    g_form->show();
    for (int i = 0; i < 2; ++i) {
        QLineEdit* field = i == 0 ? static_cast<QLineEdit*>(g_name) : g_code;
        QObject::connect(field, &QLineEdit::textChanged, [i](const QString& text) {
            if (g_recording) {
                g_held[i].insert(text);
            }
        });
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TSignInForm& form = *g_form;
    // What the event loop would have done since the input before (repaints, deferred
    // deletions); left to pile up, the queue makes every later event slower.
    QCoreApplication::sendPostedEvents();
    form.OraigyakorlatRButtonMouseDown();
    // Empty, and without the undo history of the input before.
    g_name->setText(QString());
    g_code->setText(QString());
    g_name->setFocus();
    for (QSet<QString>& held : g_held) {
        held = {QString()};
    }

    const FieldRule nameRule{false, 50};
    const FieldRule neptunRule{true, 6};
    bool onNeptun = false;
    bool open = true;
    Script script(data, size);

    while (!script.AtEnd()) {
        FilteredLineEdit* field = onNeptun ? g_code : g_name;
        const FieldRule& rule = onNeptun ? neptunRule : nameRule;
        const QString before = field->text();
        const int cursor = field->cursorPosition();
        const bool selected = field->hasSelectedText();

        enum class Expect { Anything, Exactly, Unchanged } expect = Expect::Anything;
        // An undo or a redo: the field must end as it has been before.
        bool history = false;
        QString expected;
        QString input;
        // Text that arrives in one piece, as the field would take it typed.
        auto piece = [&](const QString& text, bool atCursor) {
            input = text;
            if (!open) {
                expect = Expect::Unchanged;
            } else if (std::any_of(text.begin(), text.end(),
                                   [&](QChar c) { return !Accepts(rule, c); })) {
                expect = Expect::Exactly;
                expected = AfterRefusal(rule, text);
            } else if (atCursor && !selected && !text.contains(kBackspace)) {
                QString shown;
                for (const QChar c : text) {
                    shown += Shown(rule, c);
                }
                expect = Expect::Exactly;
                expected = before.left(cursor) +
                           shown.left(std::max<qsizetype>(0, rule.maxLength - before.size())) +
                           before.mid(cursor);
            }
        };

        const std::uint8_t op = script.Byte();
        switch (op) {
        case 'n':
            onNeptun = false;
            continue;
        case 'p':
            onNeptun = true;
            continue;
        case 'c':
            form.OraigyakorlatRButtonMouseDown();
            open = true;
            continue;
        case 'g':
            form.GyakorlasRButtonMouseDown();
            open = false;
            if (!g_name->text().isEmpty() || !g_code->text().isEmpty() ||
                !form.StudentName().isEmpty() || !form.NeptunCode().isEmpty()) {
                Fail("practice leaves text in the fields", before, field->text(), input);
            }
            continue;
        case 'b':
        case 'x': {
            const bool back = op == 'b';
            SendKey(field, back ? Qt::Key_Backspace : Qt::Key_Delete, Qt::NoModifier,
                    back ? QString(kBackspace) : QString(QChar(0x7f)));
            if (!open) {
                expect = Expect::Unchanged;
            } else if (!selected) {
                expect = Expect::Exactly;
                expected =
                    back ? (cursor > 0 ? before.left(cursor - 1) + before.mid(cursor) : before)
                         : before.left(cursor) + before.mid(cursor + 1);
            }
            break;
        }
        case 'h':
            SendKey(field, Qt::Key_Home, Qt::NoModifier, {});
            expect = Expect::Unchanged;
            break;
        case 'e':
            SendKey(field, Qt::Key_End, Qt::NoModifier, {});
            expect = Expect::Unchanged;
            break;
        case 'l':
            SendKey(field, Qt::Key_Left, Qt::NoModifier, {});
            expect = Expect::Unchanged;
            break;
        case 'r':
            SendKey(field, Qt::Key_Right, Qt::NoModifier, {});
            expect = Expect::Unchanged;
            break;
        case 's':
            SendKey(field, Qt::Key_Left, Qt::ShiftModifier, {});
            expect = Expect::Unchanged;
            break;
        case 'a':
            SendKey(field, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
            expect = Expect::Unchanged;
            break;
        case 'u':
        case 'y':
        case 'U':
        case 'Y':
            history = true;
            g_recording = false;
            if (op == 'u') {
                SendKey(field, Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
            } else if (op == 'y') {
                SendKey(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier,
                        QString(QChar(26)));
            } else {
                ChooseFromContextMenu(field,
                                      op == 'U' ? QLineEdit::tr("&Undo") : QLineEdit::tr("&Redo"));
            }
            g_recording = true;
            if (!open) {
                expect = Expect::Unchanged;
            }
            break;
        case 'z':
            SendKey(field, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            expect = Expect::Unchanged;
            if (form.isHidden()) {
                Fail("Enter signed in without a checked mode", before, field->text(), input);
            }
            break;
        case 'k': {
            const QString text = script.Character() + script.Character();
            SendKey(field, Qt::Key_unknown, Qt::NoModifier, text);
            piece(text, true);
            break;
        }
        case 'v':
        case 'm': {
            const QString text = script.Characters();
            QApplication::clipboard()->setText(text);
            if (op == 'v') {
                SendKey(field, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
            } else {
                ChooseFromContextMenu(field, QLineEdit::tr("&Paste"));
            }
            // An empty clipboard offers nothing to paste.
            if (!text.isEmpty()) {
                piece(text, true);
            } else {
                expect = Expect::Unchanged;
            }
            break;
        }
        case 'd': {
            const QString text = script.Characters();
            // Drops and input methods reach enabled fields only.
            if (!open) {
                continue;
            }
            Drop(field, text);
            piece(text, false);
            if (text.isEmpty()) {
                expect = Expect::Unchanged;
            }
            break;
        }
        case 'i': {
            const QString text = script.Characters();
            if (!open) {
                continue;
            }
            Commit(field, text);
            piece(text, true);
            if (text.isEmpty()) {
                expect = Expect::Unchanged;
            }
            break;
        }
        case 't':
        case 'K':
        default: {
            Qt::KeyboardModifiers modifiers = Qt::NoModifier;
            QString text;
            if (op == 'K') {
                const std::uint8_t m = script.Byte();
                modifiers = Qt::KeyboardModifiers(
                    ((m & 1) ? Qt::ShiftModifier : 0) | ((m & 2) ? Qt::ControlModifier : 0) |
                    ((m & 4) ? Qt::AltModifier : 0) | ((m & 8) ? Qt::MetaModifier : 0));
                text = script.Character();
            } else if (op == 't') {
                text = script.Character();
            } else {
                text = QString(QChar(op));
            }
            const int key = text.size() == 1 ? KeyFor(text[0]) : Qt::Key_unknown;
            // Ctrl+Z, Ctrl+Y, Alt+Backspace ... undo or redo as Qt binds them.
            const QKeyEvent probe(QEvent::KeyPress, key, modifiers, text);
            history = probe.matches(QKeySequence::Undo) || probe.matches(QKeySequence::Redo);
            g_recording = !history;
            SendKey(field, key, modifiers, text);
            g_recording = true;
            input = text;
            // A formatting character is typed even with Ctrl (Qt inserts it so).
            const bool shortcut = (modifiers == Qt::ControlModifier ||
                                   modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) &&
                                  !(text.size() == 1 && text[0].category() == QChar::Other_Format);
            // Enter is no typed character, nor is Tab where it moves the focus (without
            // Ctrl and Alt; with Alt it reaches the field as a control character). A
            // closed field takes nothing.
            const bool focusTab =
                key == Qt::Key_Tab && !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
            if (!open || key == Qt::Key_Return || focusTab) {
                expect = Expect::Unchanged;
            } else if (shortcut) {
                // Editing shortcuts act as Qt defines them; the invariants still hold.
            } else if (key == Qt::Key_Backspace) {
                // With Ctrl among other modifiers Qt deletes a word; Backspace with Shift
                // alone is the plain one.
                if (!selected && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
                    expect = Expect::Exactly;
                    expected = cursor > 0 ? before.left(cursor - 1) + before.mid(cursor) : before;
                }
            } else if (text.size() == 1) {
                if (!Accepts(rule, text[0])) {
                    expect = Expect::Exactly;
                    expected.clear();
                } else if (!selected) {
                    expect = Expect::Exactly;
                    expected = before.size() < rule.maxLength
                                   ? before.left(cursor) + Shown(rule, text[0]) + before.mid(cursor)
                                   : before;
                }
            } else {
                piece(text, true);
            }
            break;
        }
        }

        const QString after = field->text();
        if (after.size() > rule.maxLength) {
            Fail("the field is longer than its maximum", before, after, input);
        }
        if (field->cursorPosition() < 0 || field->cursorPosition() > after.size() ||
            (field->hasSelectedText() &&
             (field->selectionStart() < 0 || field->selectionEnd() > after.size()))) {
            Fail("the cursor or the selection lies behind the end of the text", before, after,
                 input);
        }
        QSet<QString>& held = g_held[onNeptun ? 1 : 0];
        if (history && !held.contains(after)) {
            Fail("undo or redo brought back a text the field never held", before, after, input);
        }
        held.insert(after);
        for (const QChar c : after) {
            if (!Holds(rule, c)) {
                Fail("the field holds a character its rule refuses", before, after, input);
            }
        }
        if (expect == Expect::Unchanged && after != before) {
            Fail("the field changed", before, after, input);
        }
        if (expect == Expect::Exactly && after != expected) {
            Fail("the field is not what typing gives", before, after,
                 input + QStringLiteral("] expected: [") + expected);
        }
        if (g_form->StudentName() != g_name->text() || g_form->NeptunCode() != g_code->text()) {
            Fail("what the sign-in hands on is not a copy of the fields", before, after, input);
        }
    }
    return 0;
}
