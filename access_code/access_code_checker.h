// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checks of what is typed into the access-code box, on a thread of their own: an
// Argon2id check takes about 50 ms, longer than a key press may keep the window waiting.
// Every text handed over is checked, in the order given, so a text that is the code opens
// the view even when more keys follow it before its check ends; its copy is wiped when its
// check is done. A digest of the earlier SHA-256 form takes no time and is checked at once.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace AccessCode {

class Checker final : public QObject {
    Q_OBJECT

public:
    explicit Checker(QByteArray digest, QObject* parent = nullptr);
    ~Checker() override;
    Checker(const Checker&) = delete;
    Checker& operator=(const Checker&) = delete;

    const QByteArray& Digest() const { return m_digest; }
    // Checks the text against the digest; Matched follows on this object's thread when it
    // is the code (at once for the earlier form, else once the check is done).
    void Check(const QString& typed);
    // Drops the texts not yet checked; a check under way ends without a signal.
    void Cancel();
    // Whether a check is queued or under way, or its match not yet signalled.
    bool Pending() const;

signals:
    void Matched();

private:
    void Work();

    const QByteArray m_digest;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QByteArray> m_queue;
    // Counts the cancellations; a result of an earlier count is dropped.
    std::uint64_t m_round = 0;
    // Matches found and not yet signalled.
    int m_undelivered = 0;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace AccessCode
