#pragma once
// The finish window. Its content, the completion code and the exit button, comes with the
// completion of a run. Until then a hidden top-level window, created once at start-up.

#include <QWidget>

class TEMailForm : public QWidget {
    Q_OBJECT

public:
    explicit TEMailForm(QWidget* parent = nullptr);
};

extern TEMailForm* EMailForm;
