// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/focus_ring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace FocusRing {

namespace {

// The ring's thickness on each side: 1 + 2 = 3 pixels.
constexpr int Width = WhiteWidth + BlackWidth;

// The ring itself: a child of the control's parent, above its siblings, never hit by the
// mouse and never focused.
class Ring : public QWidget {
public:
    explicit Ring(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    // Null while no control wants the ring, and cleared by Qt when the control is destroyed, so
    // check it before use.
    QPointer<QWidget> control;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect outer = rect();
        // Each edge is a rectangle less the same one shrunk. Round an 80 x 24 control the ring is
        // 86 x 30: black takes the outer 2 pixels and leaves 82 x 26, white takes the next 1 and
        // leaves 80 x 24.
        const QRegion blackEdge =
            QRegion(outer) -
            QRegion(outer.adjusted(BlackWidth, BlackWidth, -BlackWidth, -BlackWidth));
        const QRect inner = outer.adjusted(BlackWidth, BlackWidth, -BlackWidth, -BlackWidth);
        const QRegion whiteEdge =
            QRegion(inner) -
            QRegion(inner.adjusted(WhiteWidth, WhiteWidth, -WhiteWidth, -WhiteWidth));
        for (const QRect& r : blackEdge) {
            painter.fillRect(r, Qt::black);
        }
        for (const QRect& r : whiteEdge) {
            painter.fillRect(r, Qt::white);
        }
    }
};

bool WantsRing(const QWidget* widget) {
    // The ring becomes a child of the control's parent, so a window or a widget without a parent
    // has no place for it.
    if (widget == nullptr || widget->isWindow() || widget->parentWidget() == nullptr) {
        return false;
    }
    // A widget that lacks this property gives an invalid QVariant, which reads as false, and goes
    // on to the type test.
    if (widget->property("drawsOwnFocusMark").toBool()) {
        return false;
    }
    return qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QLineEdit*>(widget) != nullptr;
}

class Follower : public QObject {
public:
    explicit Follower(QObject* parent) : QObject(parent) {
        // The new widget is null when the focus leaves the program; WantsRing() refuses it and the
        // ring is hidden.
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { Follow(now); });
    }

    QWidget* RingOf(const QWidget* control) const {
        return m_ring != nullptr && m_ring->control == control && m_ring->isVisible()
                   ? m_ring.data()
                   : nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_ring != nullptr && watched == m_ring->control) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ZOrderChange:
                Place();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Follow(QWidget* now) {
        // The filter comes off the old control first, so that it sits on one control at a time.
        if (m_ring != nullptr && m_ring->control != nullptr) {
            m_ring->control->removeEventFilter(this);
        }
        if (!WantsRing(now)) {
            if (m_ring != nullptr) {
                m_ring->control = nullptr;
                m_ring->hide();
            }
            return;
        }
        // The ring's geometry is in its parent's coordinates, so another parent needs a new ring.
        // The pointer is also null once a destroyed parent has taken the ring with it.
        if (m_ring == nullptr || m_ring->parentWidget() != now->parentWidget()) {
            delete m_ring.data();
            m_ring = new Ring(now->parentWidget());
        }
        m_ring->control = now;
        now->installEventFilter(this);
        Place();
    }

    // Round the control, unless that would cover a neighbour (a label that ends next to
    // a field): then over the control's own edge. A sibling that holds the whole place
    // (the picture beneath a window's controls) is no neighbour.
    QRect RingPlace(const QWidget* control) const {
        const QRect outside = control->geometry().adjusted(-Width, -Width, Width, Width);
        for (const QObject* object : control->parentWidget()->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(object);
            if (sibling == nullptr || sibling == control || sibling == m_ring ||
                sibling->isWindow() || !sibling->isVisible()) {
                continue;
            }
            const QRect other = sibling->geometry();
            // With a control at x 10 the outside starts at x 7. A label beside it that ends at x 8
            // crosses the outside without touching the control, so the ring goes over the
            // control's own edge; one that ends at x 6 leaves it outside. A sibling that already
            // overlaps the control is passed over.
            if (other.intersects(outside) && !other.contains(outside) &&
                !other.intersects(control->geometry())) {
                return control->geometry();
            }
        }
        return outside;
    }

    // Needs m_ring to exist, which both callers ensure. The place is worked out afresh on each
    // call, since neighbours may have changed too.
    void Place() {
        QWidget* control = m_ring->control;
        if (control == nullptr || !control->isVisible() || !control->hasFocus()) {
            m_ring->hide();
            return;
        }
        m_ring->setGeometry(RingPlace(control));
        m_ring->raise();
        // The ring is a frame: the control shows through its middle.
        const QRect all = m_ring->rect();
        m_ring->setMask(QRegion(all) - QRegion(all.adjusted(Width, Width, -Width, -Width)));
        m_ring->show();
        m_ring->update();
    }

    QPointer<Ring> m_ring;
};

Follower* g_follower = nullptr;

} // namespace

void Install() {
    if (g_follower == nullptr && qApp != nullptr) {
        g_follower = new Follower(qApp);
    }
}

QWidget* RingOf(const QWidget* control) {
    return g_follower != nullptr ? g_follower->RingOf(control) : nullptr;
}

} // namespace FocusRing
