#pragma once
// The main window: the exercise tables, the answer fields, the instruction and the
// navigation. One class; its implementation is split by concern across exercise/.

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QTimer;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QLabel* HyLabel = nullptr;
    QLineEdit* TimeCounterEdit = nullptr;
    QTimer* TimeCounterTimer = nullptr;

    void FormCreate();
};

extern TMainForm* MainForm;
