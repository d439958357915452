// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/key_repeat.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

#include <map>

namespace KeyRepeat {
namespace {

// A key by its hardware code where the platform gives one, else by its Qt code.
quint64 KeyId(const QKeyEvent* event) {
    return event->nativeScanCode() != 0 ? (quint64(1) << 32) | event->nativeScanCode()
                                        : quint64(quint32(event->key()));
}

// The time of the last real release of each key, seen before any widget gets it.
class ReleaseTimes : public QObject {
public:
    static ReleaseTimes& Instance() {
        static auto* times = new ReleaseTimes(QCoreApplication::instance());
        return *times;
    }

    bool SameTimeAsRelease(const QKeyEvent* event) const {
        const auto it = m_times.find(KeyId(event));
        return it != m_times.end() && it->second == event->timestamp();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat() && key->timestamp() != 0) {
                m_times[KeyId(key)] = key->timestamp();
            }
        }
        return false;
    }

private:
    explicit ReleaseTimes(QObject* parent) : QObject(parent) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    std::map<quint64, quint64> m_times;
};

void Watch() {
    ReleaseTimes::Instance();
}
Q_COREAPP_STARTUP_FUNCTION(Watch)

} // namespace

bool IsRepeat(const QKeyEvent* event) {
    if (event->isAutoRepeat()) {
        return true;
    }
    if (event->type() == QEvent::KeyRelease || event->timestamp() == 0 ||
        QCoreApplication::instance() == nullptr) {
        return false;
    }
    return ReleaseTimes::Instance().SameTimeAsRelease(event);
}

} // namespace KeyRepeat
