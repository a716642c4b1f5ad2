// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the program's picture, title and version, the palette in use, and an Ok
// button.

#include <QDialog>
#include <string>

namespace quorvel {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // `paletteLine` names the palette the loaded file's pictures are shown in.
    explicit AboutBox(const std::string& paletteLine, QWidget* parent = nullptr);
};

} // namespace quorvel
