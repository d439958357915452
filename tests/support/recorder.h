// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Takes the program's message boxes and quit requests while it lives: each box is recorded
// and answered with answer (onShow, when set, sees it as it would be on screen), each quit
// request counted, and events keeps "box" and "quit" in the order they came.

#include "ui/dialogs.h"
#include "session/quit_request.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct Recorder {
    explicit Recorder(Dialogs::Answer answer = Dialogs::Answer::Ok) : answer(answer) {
        Dialogs::SetHandler([this](const Dialogs::Request& request) {
            requests.push_back(request);
            events.push_back(QStringLiteral("box"));
            if (onShow) {
                onShow(request);
            }
            return this->answer;
        });
        TakeQuits(true);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() {
        Dialogs::SetHandler({});
        QuitRequest::SetHandler({});
    }

    // Quit requests are recorded (from the start) or, after TakeQuits(false), left to the
    // program: the event loop ends.
    void TakeQuits(bool take) {
        if (!take) {
            QuitRequest::SetHandler({});
            return;
        }
        QuitRequest::SetHandler([this] {
            ++quits;
            events.push_back(QStringLiteral("quit"));
        });
    }

    // The texts of the boxes so far.
    QStringList Texts() const {
        QStringList texts;
        for (const Dialogs::Request& request : requests) {
            texts << request.text;
        }
        return texts;
    }

    Dialogs::Answer answer;
    std::vector<Dialogs::Request> requests;
    std::vector<QString> events;
    int quits = 0;
    std::function<void(const Dialogs::Request&)> onShow;
};
