#pragma once
// The About box: the program's picture, title and version, and an Ok button.

#include <QDialog>

namespace quorvel {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

} // namespace quorvel
