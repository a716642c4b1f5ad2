#include "quiltex/MissionReader.h"

#include "doslayer/TextOps.h"
#include "formats/msn/Mission.h"

namespace quorvel::quiltex {

MissionRead NextLevelName(doslayer::DosFiles& files, doslayer::DosHandle mission) {
    for (;;) {
        doslayer::TextLineResult line = files.ReadTextLine(mission, MissionLineCapacity);
        if (line.status == doslayer::ReadStatus::EndOfFile) {
            return {MissionItem::EndOfFile, {}};
        }
        if (line.status == doslayer::ReadStatus::Failure) {
            return {MissionItem::ReadFailure, {}};
        }
        // A zero byte ends the line's text, as it does in every text of the DOS programs.
        line.line.resize(doslayer::TextLength(line.line));
        if (auto name = formats::MissionLevelName(line.line)) {
            return {MissionItem::LevelName, std::move(*name)};
        }
    }
}

} // namespace quorvel::quiltex
