// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/MessageHooks.h"

namespace quorvel {

void ShowBitmapFault(Dialogs& dialogs, const InputFault& fault) {
    if (!fault.Silent()) {
        dialogs.MessageBox(BoxRequest{BitmapErrorTitle, fault.Text, BoxIcon::Warning, false});
    }
}

// The hook keeps a reference to the dialogs and no copy, so they must outlive every copy of the
// hook.
ShowMsgHook ShowMsgTo(Dialogs& dialogs) {
    return [&dialogs](const std::string& text) { ShowMsg(dialogs, text); };
}

} // namespace quorvel
