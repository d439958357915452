// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every modal message box of the program goes through here, so tests can answer them
// without a nested event loop.

#include <QString>

#include <functional>

class QWidget;

namespace Dialogs {

enum class Icon { None, Information, Warning, Error };
enum class Buttons { Ok, OkCancel };
enum class Answer { Ok, Cancel };

struct Request {
    QString text;
    QString caption;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

// A box with a caption, an icon and buttons. Returns the button pressed; closing the
// box any other way gives Cancel for OK/Cancel boxes and Ok for boxes with OK alone.
Answer Show(QWidget* parent, const Request& request);

// A simple box: the text, an OK button, and the application title as caption.
void ShowSimple(const QString& text);

// Tests install a handler that answers instead of showing anything; an empty handler
// restores the real boxes.
using Handler = std::function<Answer(const Request&)>;
void SetHandler(Handler handler);

} // namespace Dialogs
