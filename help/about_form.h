#pragma once
// The about window. Its picture and caption come with the help and information windows.
// Until then a hidden top-level window, created once at start-up.

#include <QWidget>

class TAboutForm : public QWidget {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* parent = nullptr);
};

extern TAboutForm* AboutForm;
