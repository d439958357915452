// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A deadline for the real modal boxes a test opens. A box that no step of the test answers
// (the step failed, or the program opened the box earlier or later than the test expects)
// would keep its event loop running for ever; while a BoxDeadline lives, a box that stays
// open longer than its time is closed and the test fails with the name of what it waited
// for and the box's text. Once it has failed, every later box is closed at once, so that
// the test runs on to its end instead of hanging at the next one.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>

#include <utility>

class BoxDeadline {
public:
    // awaited names what should end the box in time ("the restart message closed by the
    // second Enter press"); a time of 0 allows no box at all.
    BoxDeadline(QString awaited, int milliseconds)
        : m_awaited(std::move(awaited)), m_limit(milliseconds) {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { Check(); });
        m_poll.start();
    }
    ~BoxDeadline() { m_poll.stop(); }
    BoxDeadline(const BoxDeadline&) = delete;
    BoxDeadline& operator=(const BoxDeadline&) = delete;

    bool Failed() const { return m_failed; }

private:
    void Check() {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            m_box.clear();
            return;
        }
        if (m_box != box) {
            m_box = box;
            m_open.start();
        }
        if (!m_failed && m_open.elapsed() < m_limit) {
            return;
        }
        if (!m_failed) {
            m_failed = true;
            const auto* message = qobject_cast<QMessageBox*>(box);
            const QString text = message != nullptr ? message->text() : box->windowTitle();
            const QString failure =
                m_limit == 0
                    ? QStringLiteral("a box opened while waiting for %1: \"%2\"")
                          .arg(m_awaited, text)
                    : QStringLiteral("a box stayed open %1 ms while waiting for %2: \"%3\"")
                          .arg(m_limit)
                          .arg(m_awaited, text);
            QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
        }
        box->done(QDialog::Rejected);
    }

    QString m_awaited;
    int m_limit;
    bool m_failed = false;
    QTimer m_poll;
    QPointer<QDialog> m_box;
    QElapsedTimer m_open;
};
