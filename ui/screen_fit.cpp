// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>
#include <cmath>

namespace ScreenFit {

namespace {

double g_applied = 1.0;

// What a window manager's frame takes around a client area, before any window has shown
// one: a title bar and thin borders, scaled with the desktop as the desktop's own
// decorations are. Generous rather than short: a little too small is better than a title
// bar off the top.
QMargins EstimatedFrame(double scale) {
    const auto px = [scale](int design) { return static_cast<int>(std::ceil(design * scale)); };
    return QMargins(px(4), px(30), px(4), px(4));
}

} // namespace

double FactorFor(const Desktop& desktop, QSize client) {
    const double scale = desktop.scale > 0 ? desktop.scale : 1.0;
    const double roomWidth =
        desktop.available.width() - desktop.frame.left() - desktop.frame.right();
    const double roomHeight =
        desktop.available.height() - desktop.frame.top() - desktop.frame.bottom();
    if (client.isEmpty() || roomWidth <= 0 || roomHeight <= 0) {
        return 1.0;
    }
    const double fit =
        std::min(roomWidth / (client.width() * scale), roomHeight / (client.height() * scale));
    // Never below 9-pixel text, and never below one device pixel per design pixel: Qt's
    // widgets lose the right and bottom edges of their controls when drawn smaller than
    // that. A desktop at scale 1 keeps the design size.
    const double least = std::max(LeastText / (SmallestText * scale), 1.0 / scale);
    return std::clamp(fit, std::min(least, 1.0), 1.0);
}

double FitToPrimaryScreen(QSize largestClient) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        return 1.0;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return 1.0;
    }
    const double scale = screen->devicePixelRatio();
    const QRect logical = screen->availableGeometry();
    const Desktop desktop{QRect(QPoint(0, 0), (QSizeF(logical.size()) * scale).toSize()), scale,
                          EstimatedFrame(scale)};
    const double factor = FactorFor(desktop, largestClient);
    if (factor >= 1.0) {
        return 1.0;
    }
    // The global factor multiplies the desktop's own scale (and QT_SCALE_FACTOR, which it
    // replaces here).
    bool set = false;
    double global = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&set);
    if (!set || global <= 0) {
        global = 1.0;
    }
    QHighDpiScaling::setGlobalFactor(global * factor);
    g_applied = factor;
    return factor;
}

double AppliedFactor() {
    return g_applied;
}

} // namespace ScreenFit
