// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/images/FormScale.h"

#include "editor/core/TabStops.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace quorvel {

// Measures the alphabet in the font once, turns its width into a factor of at least 1.0 and rounds
// design pixels times that factor.
FormScale::FormScale(const QFont& font) {
    const int alphabet = QFontMetrics(font).horizontalAdvance(
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    factor_ = std::max(1.0, double(DialogBaseUnitFromAlphabet(alphabet)) / DesignBaseUnit);
}

// With a base unit of 8, 100 design pixels become 114.
int FormScale::operator()(int designPixels) const {
    return static_cast<int>(std::lround(designPixels * factor_));
}

QRect FormScale::operator()(int left, int top, int width, int height) const {
    return QRect((*this)(left), (*this)(top), (*this)(width), (*this)(height));
}

} // namespace quorvel
