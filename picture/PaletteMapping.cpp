// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/PaletteMapping.h"

#include "picture/AlphaMapping.h"

namespace quorvel {

// Both matchers take the same palette; OpaqueEntries keeps the second from answering 254 or 255.
PaletteMapping::PaletteMapping(const ColorTable& palette)
    : colors_(palette), all_(palette), opaque_(palette, OpaqueEntries) {}

} // namespace quorvel
