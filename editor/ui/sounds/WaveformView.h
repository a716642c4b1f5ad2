// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing of the selected sound's wave in the Sound Manager's panel: the lowest and highest
// sample of each column around a middle line, over the whole width of the panel.

#include "editor/core/sounds/WavePeaks.h"

#include <QWidget>
#include <cstdint>
#include <vector>

namespace quorvel {

class WaveformView : public QWidget {
    Q_OBJECT
public:
    explicit WaveformView(QWidget* parent = nullptr);

    // The samples drawn (copied); an empty wave clears the drawing.
    void SetWave(const PlayableWave& wave);
    void Clear();
    bool HasWave() const { return !samples_.empty(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<std::uint8_t> samples_;
    PlayableWave wave_;
    std::vector<WavePeak> peaks_; // one a pixel column of the present width

    void UpdatePeaks();
};

} // namespace quorvel
