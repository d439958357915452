// SPDX-License-Identifier: GPL-3.0-or-later
#include "access_code/access_code_checker.h"

#include "access_code/access_code.h"

#include <QMetaObject>

#include <utility>

namespace AccessCode {

Checker::Checker(QByteArray digest, QObject* parent)
    : QObject(parent), m_digest(std::move(digest)) {
    // The thread is there only for the slow form, and only once a text comes.
}

Checker::~Checker() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        for (QByteArray& text : m_queue) {
            Wipe(text);
        }
        m_queue.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void Checker::Check(const QString& typed) {
    if (m_digest.isEmpty()) {
        return;
    }
    QByteArray utf8 = typed.toUtf8();
    if (IsEarlierForm(m_digest)) {
        const bool same = MatchesUtf8(utf8, m_digest);
        Wipe(utf8);
        if (same) {
            emit Matched();
        }
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(utf8));
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { Work(); });
        }
    }
    m_wake.notify_one();
}

void Checker::Cancel() {
    const std::lock_guard lock(m_mutex);
    for (QByteArray& text : m_queue) {
        Wipe(text);
    }
    m_queue.clear();
    ++m_round;
}

bool Checker::Pending() const {
    const std::lock_guard lock(m_mutex);
    return m_busy || !m_queue.empty() || m_undelivered > 0;
}

void Checker::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop) {
            return;
        }
        QByteArray text = std::move(m_queue.front());
        m_queue.pop_front();
        const std::uint64_t round = m_round;
        m_busy = true;
        lock.unlock();
        const bool same = MatchesUtf8(text, m_digest);
        Wipe(text);
        lock.lock();
        m_busy = false;
        if (same && round == m_round && !m_stop) {
            ++m_undelivered;
            // Delivered on the window's thread, and dropped if this object is gone by then
            // or the checks were cancelled in between. Qt owns the queued functor and
            // deletes it once it has run or been dropped; the analyzer loses it in QtCore.
            // lint-keep(clang-analyzer-cplusplus.NewDeleteLeaks)
            QMetaObject::invokeMethod(
                this,
                [this, round] {
                    bool current = false;
                    {
                        const std::lock_guard relock(m_mutex);
                        current = round == m_round;
                        --m_undelivered;
                    }
                    if (current) {
                        emit Matched();
                    }
                },
                Qt::QueuedConnection);
        }
    }
}

} // namespace AccessCode
