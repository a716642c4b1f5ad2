#pragma once
// The image core reports through hooks; the windows route them to the Dialogs layer.

#include "editor/core/Dialogs.h"
#include "formats/bmp/BmpCheck.h"
#include "formats/pig/TextureBody.h"

namespace quorvel {

// A plain message box of its own title ("Bitmap error") with the exclamation icon and OK.
BitmapMessageHook BitmapMessagesTo(Dialogs& dialogs);

// The ShowMsg box, for faults inside picture decoding.
ShowMsgHook ShowMsgTo(Dialogs& dialogs);

} // namespace quorvel
