// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the Image Manager shows what the picture code refuses: a picture file's fault in the bitmap
// error box, a fault inside picture decoding through ShowMsg.

#include "editor/core/Dialogs.h"
#include "editor/core/images/TextureRecord.h"
#include "formats/InputFault.h"

namespace quorvel {

inline constexpr const char* BitmapErrorTitle = "Bitmap error";

// A plain message box titled "Bitmap error" with the exclamation icon and OK, holding the fault's
// text; a silent fault shows nothing.
void ShowBitmapFault(Dialogs& dialogs, const InputFault& fault);

// The ShowMsg box, for faults inside picture decoding.
ShowMsgHook ShowMsgTo(Dialogs& dialogs);

} // namespace quorvel
