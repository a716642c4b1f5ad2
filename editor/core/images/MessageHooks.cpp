#include "editor/core/images/MessageHooks.h"

namespace quorvel {

BitmapMessageHook BitmapMessagesTo(Dialogs& dialogs) {
    return [&dialogs](const std::string& title, const std::string& text) {
        dialogs.MessageBox(BoxRequest{title, text, BoxIcon::Warning, false});
    };
}

ShowMsgHook ShowMsgTo(Dialogs& dialogs) {
    return [&dialogs](const std::string& text) { ShowMsg(dialogs, text); };
}

} // namespace quorvel
