// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The practice-mode message beside an answer field that was marked wrong or gold: what the
// typed value is, the mistakes left before the block restarts, and a link to the step of
// the worked solution. It shows the run's SlipNote (run/exercise_run.h) and goes with it at
// the next key. A classroom run never has a note, so this stays hidden and empty there,
// without a tooltip or an accessible text.
//
//   ExerciseRun::slipNoteChanged -> TMainForm::ShowSlipNote -> TSlipNote::ShowBeside(field)
//   link clicked -> solutionRequested(step, tag) -> the worked solution at that step's page

#include <QFrame>
#include <QRect>

#include <vector>

class QLabel;
struct SlipNote;

class TSlipNote : public QFrame {
    Q_OBJECT

public:
    explicit TSlipNote(QWidget* parent);

    // Shows the note beside the field (a child of the same parent), within the window, over
    // as little of the places to avoid (the other answer fields) as it can.
    void ShowBeside(const SlipNote& note, const QWidget& field, const std::vector<QRect>& avoid);
    // Hidden, without any text.
    void Clear();
    // The words shown, for tests and readers: empty while hidden.
    QString Text() const;

signals:
    // The link to the worked solution was followed: the step it names ("k2.step6") for the
    // field with the tag.
    void solutionRequested(const QString& step, int tag);

private:
    QLabel* m_label = nullptr;
    QString m_step;
    int m_tag = 0;
};
