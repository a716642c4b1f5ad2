// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/sounds/WaveformView.h"

#include <QPaintEvent>
#include <QPainter>

namespace quorvel {

// Draws a wave as one vertical line per pixel column. SetWave, Clear and a resize all end in
// UpdatePeaks, which recomputes peaks_ for the present width and asks for a repaint; paintEvent
// only reads that result. Code that changes the samples must call UpdatePeaks as well, or the old
// drawing stays.
WaveformView::WaveformView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("waveform"));
    setMinimumHeight(80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void WaveformView::SetWave(const PlayableWave& wave) {
    samples_.assign(wave.samples.begin(), wave.samples.end());
    wave_ = wave;
    // Puts the view's own copy in place of the samples taken over from the caller's wave.
    wave_.samples = samples_;
    UpdatePeaks();
}

void WaveformView::Clear() {
    samples_.clear();
    wave_ = {};
    UpdatePeaks();
}

void WaveformView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdatePeaks();
}

void WaveformView::UpdatePeaks() {
    peaks_ = HasWave() ? WavePeaks(wave_, static_cast<std::size_t>(std::max(width(), 0)))
                       : std::vector<WavePeak>{};
    update();
}

void WaveformView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int middle = height() / 2;
    // At a height of 80, half is 38 and middle 40, so a high of 0.5 is drawn at y = 21.
    const double half = std::max(1, height() / 2 - 2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, middle, width() - 1, middle);
    painter.setPen(palette().color(QPalette::Highlight));
    for (std::size_t x = 0; x < peaks_.size(); ++x) {
        const int top = middle - static_cast<int>(peaks_[x].high * half);
        const int bottom = middle - static_cast<int>(peaks_[x].low * half);
        painter.drawLine(static_cast<int>(x), top, static_cast<int>(x), bottom);
    }
}

} // namespace quorvel
