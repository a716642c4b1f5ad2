// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quorvel-mksample: writes the bundled sample resource file, a small version 1.0 PIG file of our
// own making: bitmaps in every image category (plain and compressed bodies, transparent and
// see-through pixels, a 320 x 200 picture, animations) and sounds in every sound category, named
// so that the bundled descriptions place them.
//
//   quorvel-mksample OUTPUT

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quorvel::tools {

std::vector<std::uint8_t> BuildSamplePig();

// Exit status 0 when OUTPUT was written, 1 when it could not be, 2 for a wrong command line.
int RunSampleGenerator(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace quorvel::tools
