// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Takes the program's message boxes while it lives: each request is recorded, onShow (when
// set) sees it as the box would be on screen, and every box is answered with the given
// button.

#include "ui/dialogs.h"

#include <functional>
#include <vector>

struct DialogRecorder {
    explicit DialogRecorder(Dialogs::Answer answer = Dialogs::Answer::Ok) {
        Dialogs::SetHandler([this, answer](const Dialogs::Request& request) {
            requests.push_back(request);
            if (onShow) {
                onShow(request);
            }
            return answer;
        });
    }
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;
    ~DialogRecorder() { Dialogs::SetHandler({}); }
    std::vector<Dialogs::Request> requests;
    std::function<void(const Dialogs::Request&)> onShow;
};
