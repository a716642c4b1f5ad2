// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window shows without a resource file: a button to open one, the files opened
// last, and where the game keeps its resource file.

#include <QWidget>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace quorvel {

// Where a game installation keeps its resource file, in general words.
inline constexpr const char* GameFilesHint =
    "The game keeps its resource file DESCENT.PIG in the folder it was installed into (often "
    "named DESCENT), beside DESCENT.HOG and the game's program; a copy bought from an online "
    "store has it in the game's own folder of the store's library.";

class StartPage : public QWidget {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);

    // The recent files offered, the latest first; the list is hidden without any.
    void SetRecentFiles(const std::vector<std::string>& files);

signals:
    void OpenRequested();
    void RecentChosen(const QString& path);

private:
    QPushButton* open_ = nullptr;
    QWidget* recentTitle_ = nullptr;
    QListWidget* recent_ = nullptr;
};

} // namespace quorvel
