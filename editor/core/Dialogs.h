// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one layer through which the editor shows its messages and file dialogs. The windows never
// build a message box or a file dialog themselves: they describe it here, so that a test can
// answer every question and check every text, type, button set and help context.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

enum class MsgType { Information, Warning, Error, Confirmation };

enum class MsgButton { Yes, No, OK, Cancel, Help };

// A message dialog: a type (which gives the title and the icon), the text ("\r" starts a new
// line), the buttons in order and the help context of its Help button and of F1 (0 = none).
struct MessageRequest {
    std::string text;
    MsgType type = MsgType::Information;
    std::vector<MsgButton> buttons;
    int helpContext = 0;

    friend bool operator==(const MessageRequest&, const MessageRequest&) = default;
};

enum class BoxIcon { None, Information, Warning, Stop };

// A plain message box with a title of its own and one OK button.
struct BoxRequest {
    std::string title;
    std::string text;
    BoxIcon icon = BoxIcon::None;
    bool ownerless = false; // belongs to no window

    friend bool operator==(const BoxRequest&, const BoxRequest&) = default;
};

// Folder: an existing folder is chosen (the export of several entries at once).
enum class FileDialogKind { Open, Save, Folder };

// The kinds of files whose open and save dialogs start in the folder last used for that kind
// (kept in the settings); None: the dialog starts where its request says.
enum class DialogFolder {
    None,
    BitmapExport,
    SoundExport,
    BitmapImport,
    SoundImport,
    ResourceFile
};

// An open or save dialog. The filter is in "Description|pattern|Description|pattern" form;
// patterns match file names without regard to case.
// The save dialog's file name field holds at most this many characters.
inline constexpr std::size_t MaxDialogFileName = 79;

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;
    std::string filter;
    std::string initialDir;
    std::string fileName;
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool overwritePrompt = false;
    int helpContext = 0;
    DialogFolder folder = DialogFolder::None;
    // The filter the dialog shows first. In a save dialog of several filters the one chosen also
    // gives its extension to a name typed without one.
    std::size_t filterIndex = 0;

    friend bool operator==(const FileDialogRequest&, const FileDialogRequest&) = default;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Returns the button the user chose; closing the dialog otherwise counts as Cancel when it
    // has one, else as its last button.
    virtual MsgButton MessageDlg(const MessageRequest& request) = 0;
    virtual void MessageBox(const BoxRequest& request) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> RunFileDialog(const FileDialogRequest& request) = 0;
};

// The standard error box of a failed file operation: title "Quorvel", stop icon, OK, the text
// followed by a full stop.
BoxRequest IoErrorBox(const std::string& ioErrorText);

class FileFault;

// What the error box says of a failed file operation: the file in front of the text where the
// text does not name it already ("PATH: File access denied."), then, for the system's terse
// texts, a line on what it means ("You may not read or change it: ...").
std::string FileFaultText(const FileFault& error);

// Runs one command of a window. A failed file operation (FileFaultText), malformed data or
// exhausted memory ends it with the standard error box; the window stays. True when the command
// ran to its end.
bool RunCommandGuarded(Dialogs& dialogs, const std::function<void()>& command);

// The ShowMsg box: no icon, title "ShowMsg:", the text between "<" and ">", cut to 512
// characters.
BoxRequest ShowMsgBox(const std::string& text);

// Shows the ShowMsg box: for faults inside picture decoding.
inline void ShowMsg(Dialogs& dialogs, const std::string& text) {
    dialogs.MessageBox(ShowMsgBox(text));
}

// The name filters of a file dialog for a filter in "Description|pattern|..." form; several
// patterns of one entry are separated by ";" there and by blanks here:
// "PIG files (*.pig)|*.pig" gives "PIG files (*.pig)" with the patterns "*.pig".
struct NameFilter {
    std::string description;
    std::vector<std::string> patterns;

    friend bool operator==(const NameFilter&, const NameFilter&) = default;
};
std::vector<NameFilter> ParseFilter(const std::string& filter);

// The extension a filter gives a file ("png" for "*.png"): its first pattern's, empty when that
// is no "*.EXT".
std::string FilterExtension(const NameFilter& filter);

// The first filter whose pattern "*.EXT" matches the name's extension without regard to case.
std::optional<std::size_t> FilterOfName(const std::vector<NameFilter>& filters,
                                        const std::string& name);

} // namespace quorvel
