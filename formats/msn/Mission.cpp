#include "formats/msn/Mission.h"

#include <algorithm>

namespace quorvel::formats {

std::string MissionNameLine(std::string_view missionName) {
    return "name = " + std::string(missionName);
}

std::string MissionTypeLine(bool anarchy) {
    return anarchy ? "type = anarchy" : "type = normal";
}

std::string MissionLevelCountLine(std::size_t count) {
    return "num_levels = " + std::to_string(count);
}

std::string MissionSecretCountLine(std::size_t count) {
    return "num_secrets = " + std::to_string(count);
}

std::string MissionSecretLine(std::string_view levelName, long levelNumber) {
    return std::string(levelName) + "," + std::to_string(levelNumber);
}

std::optional<std::string_view> MissionLineReader::Next() {
    while (position_ < text_.size()) {
        const std::size_t start = position_;
        const std::size_t limit = std::min(text_.size(), start + MissionLinePieceSize);
        std::size_t end = start;
        while (end < limit && text_[end] != '\r' && text_[end] != '\n') {
            ++end;
        }
        position_ = end;
        if (end < limit) {
            // A CR directly followed by an LF is one line end.
            const bool crLf =
                text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n';
            position_ = end + (crLf ? 2 : 1);
        }
        if (end > start) {
            return std::string_view(reinterpret_cast<const char*>(text_.data()) + start,
                                    end - start);
        }
    }
    return std::nullopt;
}

std::optional<std::string> MissionLevelName(std::string_view line) {
    if (line.substr(0, 12).find('.') == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t cut = line.find_first_of(std::string_view(" \t,\xFF\r\n", 6));
    return std::string(line.substr(0, cut));
}

} // namespace quorvel::formats
