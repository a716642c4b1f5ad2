/*
 * Cuts a mission file into lines of at most 129 bytes and picks out those that name a level.
 * NextLevelName asks Next for one line at a time, and Next calls Fill first, so that a full line's
 * capacity is buffered unless the file has ended. The two share buffer_ and start_: Next moves
 * start_ past what it hands out, and Fill drops those bytes before it reads more.
 */
#include "quiltex/MissionReader.h"

#include "doslayer/TextOps.h"
#include "formats/msn/Mission.h"

#include <span>

namespace quorvel::quiltex {

namespace {

constexpr std::size_t BlockSize = 64 * 1024;

} // namespace

bool MissionLines::Fill() {
    if (buffer_.size() - start_ >= MissionLineCapacity || ended_) {
        return true;
    }
    // Fewer than 129 unread bytes are left here, so little is moved. Next takes its views only
    // after Fill, since this erase and the resizes would invalidate them.
    buffer_.erase(0, start_);
    start_ = 0;
    while (buffer_.size() < MissionLineCapacity && !ended_) {
        const std::size_t had = buffer_.size();
        buffer_.resize(had + BlockSize);
        const doslayer::ReadResult read = files_.ReadBlock(
            mission_, std::span(reinterpret_cast<std::uint8_t*>(buffer_.data() + had), BlockSize));
        // Cuts off the part of the block that the read did not fill, which would otherwise pass
        // for zero bytes of the file.
        buffer_.resize(had + read.count);
        if (read.status == doslayer::ReadStatus::Failure) {
            return false;
        }
        ended_ = read.status == doslayer::ReadStatus::EndOfFile;
    }
    return true;
}

TextLineResult MissionLines::Next() {
    if (!Fill()) {
        return {doslayer::ReadStatus::Failure, {}};
    }
    const std::string_view unread = std::string_view(buffer_).substr(start_);
    if (unread.empty()) {
        return {doslayer::ReadStatus::EndOfFile, {}};
    }
    const std::string_view chunk = unread.substr(0, MissionLineCapacity);
    const std::size_t end = chunk.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        start_ += chunk.size();
        return {doslayer::ReadStatus::Data, std::string(chunk)};
    }
    std::size_t next = end + 1;
    // For "AB\r\nC", end is 2 and next becomes 4, so the following line starts at C.
    if (chunk[end] == '\r' && next < chunk.size() && chunk[next] == '\n') {
        ++next;
    }
    start_ += next;
    return {doslayer::ReadStatus::Data, std::string(chunk.substr(0, end))};
}

MissionRead NextLevelName(MissionLines& lines) {
    for (;;) {
        TextLineResult line = lines.Next();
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
