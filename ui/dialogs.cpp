#include "ui/dialogs.h"

#include "ui/application_title.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace Dialogs {
namespace {
Handler& CurrentHandler() {
    static Handler handler;
    return handler;
}

QMessageBox::Icon ToQt(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A box that a key press opened must not be closed by that key's auto-repeat: a student
// who holds Enter a moment too long on the answer that restarts the block would never see
// the message. The keyboard's state is watched for the whole process, so a box knows which
// keys were down when it opened; until such a key is released, the box takes none of its
// presses, and it never takes an auto-repeated key.
class KeyGate : public QObject {
public:
    static KeyGate& Instance() {
        static auto* gate = new KeyGate(QCoreApplication::instance());
        return *gate;
    }

    // The box ignores the keys that are down now until each is released.
    void Open(QWidget* box) { m_boxes.push_back({QPointer<QWidget>(box), m_held}); }
    void Close(QWidget* box) {
        std::erase_if(m_boxes, [box](const Box& b) { return b.widget == box || !b.widget; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return Key(watched, static_cast<QKeyEvent*>(event));
        case QEvent::ApplicationStateChange:
            // Keys released in another program's window are never seen here.
            if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
                m_held.clear();
            }
            return false;
        default:
            return false;
        }
    }

private:
    // A key by its hardware code where the platform gives one, else by its Qt code.
    using KeyId = quint64;
    struct Box {
        QPointer<QWidget> widget;
        std::set<KeyId> waitingForRelease;
    };

    explicit KeyGate(QObject* parent) : QObject(parent) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    static KeyId Id(const QKeyEvent* event) {
        return event->nativeScanCode() != 0 ? (KeyId(1) << 32) | event->nativeScanCode()
                                            : KeyId(static_cast<quint32>(event->key()));
    }

    // An auto-repeat as the platform marks it; also a press that comes with the very time
    // of its key's release, which is how X sends a repeat (a release and a press at once)
    // when the pair is not recognised as one.
    bool IsRepeat(const QKeyEvent* event, KeyId id) const {
        if (event->isAutoRepeat()) {
            return true;
        }
        if (event->type() == QEvent::KeyRelease || event->timestamp() == 0) {
            return false;
        }
        const auto it = m_lastRelease.find(id);
        return it != m_lastRelease.end() && it->second == event->timestamp();
    }

    bool Key(QObject* watched, QKeyEvent* event) {
        const KeyId id = Id(event);
        const bool repeat = IsRepeat(event, id);
        // The event passes the filter once for each widget it propagates to: every step
        // here gives the same result when repeated.
        if (event->type() == QEvent::KeyPress && (!repeat || !event->isAutoRepeat())) {
            m_held.insert(id); // a new press, or a repeat whose release was taken for real
        } else if (event->type() == QEvent::KeyRelease && !repeat) {
            m_held.erase(id);
            m_lastRelease[id] = event->timestamp();
        }

        Box* box = BoxOf(watched);
        if (box == nullptr) {
            return false;
        }
        bool swallow = repeat;
        if (event->type() == QEvent::KeyRelease && !repeat) {
            // The release of a press the box never saw is not its business either.
            swallow = box->waitingForRelease.erase(id) > 0;
        } else if (!swallow) {
            // Held since before the box opened: a repeat even when it is not marked one.
            swallow = box->waitingForRelease.count(id) > 0;
        }
        if (swallow && event->type() == QEvent::ShortcutOverride) {
            event->accept(); // no shortcut either: the key press that follows is dropped
        }
        return swallow;
    }

    Box* BoxOf(QObject* watched) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || m_boxes.empty()) {
            return nullptr;
        }
        // Only the innermost box takes keys; boxes beneath it are blocked anyway.
        Box& top = m_boxes.back();
        if (top.widget && (widget == top.widget || top.widget->isAncestorOf(widget))) {
            return &top;
        }
        return nullptr;
    }

    std::set<KeyId> m_held;
    std::map<KeyId, quint64> m_lastRelease;
    std::vector<Box> m_boxes;
};

// The gate watches from the moment the application object exists, before any key.
void StartKeyGate() {
    KeyGate::Instance();
}
Q_COREAPP_STARTUP_FUNCTION(StartKeyGate)

// A box opened while a window of the program stays on top of the others is put on top as
// well: beneath it, the box would hold the keyboard unseen.
bool StayOnTopWindowShown() {
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) {
        return w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint);
    });
}
} // namespace

void SetHandler(Handler handler) {
    CurrentHandler() = std::move(handler);
}

Answer Show(QWidget* parent, const Request& request) {
    if (CurrentHandler()) {
        return CurrentHandler()(request);
    }
    QMessageBox box(ToQt(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    parent);
    if (request.buttons == Buttons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    if (StayOnTopWindowShown()) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    KeyGate& gate = KeyGate::Instance();
    gate.Open(&box);
    const int result = box.exec();
    gate.Close(&box);
    if (request.buttons == Buttons::Ok) {
        return Answer::Ok;
    }
    return result == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

void ShowSimple(const QString& text) {
    Show(QApplication::activeWindow(), Request{text, ApplicationTitle(), Icon::None, Buttons::Ok});
}

} // namespace Dialogs
