#pragma once
// The help window. The help document viewer and its topic pages come with the help feature.
// Until then a hidden top-level window, created once at start-up.

#include <QWidget>

class THelpForm : public QWidget {
    Q_OBJECT

public:
    explicit THelpForm(QWidget* parent = nullptr);
};

extern THelpForm* HelpForm;
