#pragma once
// The video help window: it exists, nothing opens it. Its content comes with the help feature.
// Until then a hidden top-level window, created once at start-up.

#include <QWidget>

class TVideoHelpForm : public QWidget {
    Q_OBJECT

public:
    explicit TVideoHelpForm(QWidget* parent = nullptr);
};

extern TVideoHelpForm* VideoHelpForm;
