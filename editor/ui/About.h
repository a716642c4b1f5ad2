#pragma once
// The About box: the program's picture, title and version, and an Ok button.

#include <QDialog>

namespace quorvel {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace quorvel
