// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace Contrast {

namespace {
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

double Luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

double Ratio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Behind(const QColor& background, const QColor& text, double ratio) {
    const QColor rgb = background.toRgb();
    if (Ratio(rgb, text) >= ratio) {
        return rgb;
    }
    const bool darken = Luminance(text) >= Luminance(rgb);
    // Each channel moved by the same share of its way to black (or to white), one step
    // of 1/1024 at a time: the first colour that passes is the nearest one.
    for (int step = 1; step <= 1024; ++step) {
        const double share = step / 1024.0;
        auto move = [&](int channel) {
            const double target = darken ? 0.0 : 255.0;
            return static_cast<int>(std::lround(channel + (target - channel) * share));
        };
        const QColor candidate(move(rgb.red()), move(rgb.green()), move(rgb.blue()));
        if (Ratio(candidate, text) >= ratio) {
            return candidate;
        }
    }
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace Contrast
