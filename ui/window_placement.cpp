// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <tuple>

namespace {
QPointer<QWidget>& First() {
    static QPointer<QWidget> first;
    return first;
}

} // namespace

// Frame thickness around the client area: left, top, right, bottom.
QMargins FrameOf(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

QMargins FrameEstimate(const QWidget* window) {
    const bool framed = window->testAttribute(Qt::WA_WState_Created) && window->isVisible() &&
                        window->frameGeometry() != window->geometry();
    if (framed) {
        return FrameOf(window);
    }
    const QWidget* first = First();
    return first && first != window ? FrameOf(first) : QMargins();
}

QPoint KeptOnScreen(const QRect& frame, const QRect& area) {
    QPoint corner = frame.topLeft();
    corner.setX(std::min(corner.x(), area.right() + 1 - frame.width()));
    corner.setY(std::min(corner.y(), area.bottom() + 1 - frame.height()));
    corner.setX(std::max(corner.x(), area.left()));
    corner.setY(std::max(corner.y(), area.top()));
    return corner;
}

void CentreOnScreen(QWidget* window, int outerWidth, int outerHeight) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // The frame is not known before the window is first shown, so the outer size is given.
    const QRect frame(area.x() + (area.width() - outerWidth) / 2,
                      area.y() + (area.height() - outerHeight) / 2, outerWidth, outerHeight);
    window->move(KeptOnScreen(frame, area));
}

void SetFirstWindow(QWidget* window) {
    First() = window;
}

QWidget* FirstWindow() {
    return First().data();
}

void CentreOverFirstWindow(QWidget* window) {
    const QWidget* first = First();
    const bool framed = window->testAttribute(Qt::WA_WState_Created) && window->isVisible();
    const QMargins frame = framed ? FrameOf(window) : first ? FrameOf(first) : QMargins();
    const QSize outer = window->size().grownBy(frame);
    if (!first || first == window) {
        CentreOnScreen(window, outer.width(), outer.height());
        return;
    }
    const QRect over = first->frameGeometry();
    // move() places the frame's top-left corner of a top-level window.
    const QRect placed(over.x() + (over.width() - outer.width()) / 2,
                       over.y() + (over.height() - outer.height()) / 2, outer.width(),
                       outer.height());
    const QScreen* screen = first->screen() ? first->screen() : QGuiApplication::primaryScreen();
    window->move(screen ? KeptOnScreen(placed, screen->availableGeometry()) : placed.topLeft());
}

namespace {

// A pixel of a field the student types into counts as much as this many of a table.
constexpr qint64 FieldWeight = 16;

qint64 Covered(const QRect& frame, const QList<QRect>& busy, const QList<QRect>& fields) {
    qint64 covered = 0;
    for (const QRect& b : busy) {
        const QRect both = frame.intersected(b);
        covered += qint64(both.width()) * both.height();
    }
    for (const QRect& f : fields) {
        const QRect both = frame.intersected(f);
        covered += FieldWeight * both.width() * both.height();
    }
    return covered;
}

// How far a frame lies from another rectangle: 0 when they touch or overlap.
int Gap(const QRect& frame, const QRect& other) {
    const int dx =
        std::max({0, other.left() - frame.right() - 1, frame.left() - other.right() - 1});
    const int dy =
        std::max({0, other.top() - frame.bottom() - 1, frame.top() - other.bottom() - 1});
    return dx + dy;
}

// The frame of the size inside the area that covers the least of the busy rectangles,
// then lies nearest to `near`. Only the corners a best place can have are tried: the
// area's edges and the edges of the busy rectangles.
QRect LeastCovering(const QRect& area, const QList<QRect>& busy, const QList<QRect>& fields,
                    QSize size, const QRect& near, qint64& covered) {
    QList<int> xs{area.left(), area.right() + 1 - size.width()};
    QList<int> ys{area.top(), area.bottom() + 1 - size.height()};
    for (const QList<QRect>* rects : {&busy, &fields}) {
        for (const QRect& b : *rects) {
            xs << b.right() + 1 << b.left() - size.width();
            ys << b.bottom() + 1 << b.top() - size.height();
        }
    }
    // Best: covering the least of the busy rectangles, then the least of `near` itself (a
    // place beside it before one over it), then the nearest to it.
    struct Score {
        qint64 covered, over;
        int gap;
        qint64 distance;
        bool operator<(const Score& o) const {
            return std::tie(covered, over, gap, distance) <
                   std::tie(o.covered, o.over, o.gap, o.distance);
        }
    };
    QRect best;
    std::optional<Score> bestScore;
    for (int x : xs) {
        for (int y : ys) {
            const QRect frame(QPoint(x, y), size);
            if (!area.contains(frame)) {
                continue;
            }
            const QRect overNear = frame.intersected(near);
            const QPoint d = frame.center() - near.center();
            const Score score{Covered(frame, busy, fields),
                              qint64(overNear.width()) * overNear.height(), Gap(frame, near),
                              qint64(d.x()) * d.x() + qint64(d.y()) * d.y()};
            if (!bestScore || score < *bestScore) {
                best = frame;
                bestScore = score;
            }
        }
    }
    covered = bestScore ? bestScore->covered : -1;
    return best;
}

} // namespace

QRect PlaceAvoiding(const QRect& area, const QList<QRect>& busy, const QList<QRect>& fields,
                    QSize wanted, QSize least, const QRect& fallback, const QRect& near) {
    wanted = wanted.boundedTo(area.size()).expandedTo(least);
    for (int step = 0; step <= 20; ++step) {
        const double s = 1.0 - step * 0.05;
        const QSize size =
            QSize(int(wanted.width() * s), int(wanted.height() * s)).expandedTo(least);
        qint64 covered = -1;
        const QRect place = LeastCovering(area, busy, fields, size, near, covered);
        if (covered == 0) {
            return place;
        }
        if (size == least) {
            break;
        }
    }
    // No room: over the road picture (inside the area), where it covers the least.
    const QRect over = fallback.intersected(area);
    qint64 covered = -1;
    const QRect frame =
        LeastCovering(over.isEmpty() ? area : over, busy, fields, least, near, covered);
    if (covered >= 0) {
        return frame;
    }
    // Even the picture is smaller: its top-left corner, kept on the screen.
    const QRect anchored(over.isEmpty() ? area.topLeft() : over.topLeft(), least);
    return QRect(KeptOnScreen(anchored, area), least);
}

void MoveFrameTo(QWidget* window, const QPoint& corner) {
    // Before the window manager has framed it, a top-level window's position is that of its
    // client area: it goes below and right of the corner by the frame it will get. (Should
    // a window manager take it for the frame's, the window only comes out lower.)
    const bool framed = window->testAttribute(Qt::WA_WState_Created) && window->isVisible() &&
                        window->frameGeometry() != window->geometry();
    if (framed) {
        window->move(corner);
        return;
    }
    const QMargins frame = FrameEstimate(window);
    window->move(corner + QPoint(frame.left(), frame.top()));
}
