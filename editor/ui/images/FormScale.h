// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Image Manager's windows are laid out in pixels for a font whose dialog base unit (average
// character width) is 7 pixels: the bold 8-point sans serif they were designed with. With a wider
// font every place and size grows by its base unit over 7, so that captions and list columns keep
// the room they were given; a narrower font keeps the design's pixels.

#include <QFont>
#include <QRect>

namespace quorvel {

inline constexpr int DesignBaseUnit = 7;

class FormScale {
public:
    explicit FormScale(const QFont& font);

    double Factor() const { return factor_; }
    int operator()(int designPixels) const;
    QRect operator()(int left, int top, int width, int height) const;

private:
    double factor_ = 1.0;
};

} // namespace quorvel
