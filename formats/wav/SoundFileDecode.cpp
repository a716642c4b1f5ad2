// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/wav/SoundFileDecode.h"

#include "formats/wav/LoadedLibrary.h"
#include "formats/wav/SoundChunks.h"

#include <algorithm>
#include <memory>
#include <sndfile.h>
#include <string>

namespace quorvel {

namespace {

// Decodes the first channel of a sound file held in memory, through functions of the audio library
// that are bound on first use. Both public readers wrap the bytes in a MemoryFile and pass it to
// Open, which yields a handle only after the load, the chunk check and the library's own open have
// succeeded. The handle goes on reading through that MemoryFile, so the MemoryFile must stay in
// place until the handle is closed.
struct SoundLibrary {
    decltype(&sf_open_virtual) openVirtual = nullptr;
    decltype(&sf_close) close = nullptr;
    decltype(&sf_strerror) lastError = nullptr;
    decltype(&sf_readf_double) readFramesDouble = nullptr;
    std::string failure; // why the library cannot be used; empty when it can
};

const SoundLibrary& Library() {
    // Built once, on the first call; a failed load is kept too and not tried again.
    static const SoundLibrary library = [] {
        // The library's interface version 1.
        LoadedLibrary loaded(QUORVEL_SOUND_LIBRARY, "the audio library");
        SoundLibrary bound;
        loaded.Bind("sf_open_virtual", bound.openVirtual);
        loaded.Bind("sf_close", bound.close);
        loaded.Bind("sf_strerror", bound.lastError);
        loaded.Bind("sf_readf_double", bound.readFramesDouble);
        bound.failure = loaded.Failure();
        return bound;
    }();
    return library;
}

// The library reads the file through these callbacks, so nothing here opens a file.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    sf_count_t at = 0;
};

MemoryFile& Of(void* user) {
    return *static_cast<MemoryFile*>(user);
}

sf_count_t Length(void* user) {
    return static_cast<sf_count_t>(Of(user).bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    MemoryFile& file = Of(user);
    const sf_count_t size = Length(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) {
        base = file.at;
    } else if (whence == SEEK_END) {
        base = size;
    }
    // Keeps the position within 0 to size, which Read relies on for its remaining count: with 100
    // bytes, a seek 20 forward from 90 stops at 100 and the next Read returns 0.
    file.at = std::clamp<sf_count_t>(base + offset, 0, size);
    return file.at;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    MemoryFile& file = Of(user);
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, Length(user) - file.at);
    std::copy_n(file.bytes.begin() + file.at, n, static_cast<std::uint8_t*>(out));
    file.at += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* user) {
    return Of(user).at;
}

struct Closer {
    void operator()(SNDFILE* sound) const { Library().close(sound); }
};
using SoundHandle = std::unique_ptr<SNDFILE, Closer>;

struct Opened {
    SoundHandle handle;
    SF_INFO info{};
};

// The library's last reason, without its closing full stop, for a message that goes on.
std::string LastReason() {
    // A failed open leaves no handle to ask, and a null one gives the library's error for that
    // open.
    std::string reason = Library().lastError(nullptr);
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason;
}

Parsed<Opened> Open(MemoryFile& file) {
    // Comes first because the function pointers may be null when a failure is set.
    if (!Library().failure.empty()) {
        return InputFault{UnreadableSoundText(Library().failure)};
    }
    if (Checked chunks = CheckSoundChunks(file.bytes); !chunks) {
        return *chunks.Fault();
    }
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    Opened opened;
    opened.handle.reset(Library().openVirtual(&io, SFM_READ, &opened.info, &file));
    if (!opened.handle) {
        return InputFault{UnreadableSoundText(LastReason())};
    }
    // Keeps the promise of SoundShape; returning here closes the handle through Opened.
    if (opened.info.channels < 1 || opened.info.samplerate < 1) {
        return InputFault{UnreadableSoundText("the file has no channels or no sample rate")};
    }
    return opened;
}

} // namespace

std::string UnreadableSoundText(const std::string& reason) {
    return "This sound file cannot be read (" + reason + ") and cannot be imported.";
}

bool IsReadableSoundFile(std::span<const std::uint8_t> file) {
    // Open would turn the same fault into false, so it is caught here first.
    if (!CheckSoundChunks(file)) {
        return true; // a WAV or AIFF file, refused by the conversion with the reason
    }
    MemoryFile memory{file};
    return static_cast<bool>(Open(memory));
}

Parsed<FirstChannel> DecodeFirstChannel(std::span<const std::uint8_t> file,
                                        const FramesNeeded& framesNeeded) {
    MemoryFile memory{file};
    Parsed<Opened> opened = Open(memory);
    if (const InputFault* reason = opened.Fault()) {
        return *reason;
    }
    Opened& sound = *opened;
    const Parsed<std::int64_t> needed =
        framesNeeded(SoundShape{.rate = sound.info.samplerate, .channels = sound.info.channels});
    if (const InputFault* refusal = needed.Fault()) {
        return *refusal;
    }
    const std::int64_t maxFrames = *needed;
    constexpr sf_count_t BlockFrames = 1024;
    const auto channels = static_cast<std::size_t>(sound.info.channels);
    std::vector<double> block(static_cast<std::size_t>(BlockFrames) * channels);
    FirstChannel out;
    out.rate = sound.info.samplerate;
    out.channels = sound.info.channels;
    out.fileFrames = std::max<sf_count_t>(sound.info.frames, 0);
    // The smaller of the two bounds the memory: one second at 44,100 reserves 44,100 even if the
    // caller would take 257,025, and a huge length in the header reserves no more than maxFrames.
    out.samples.reserve(static_cast<std::size_t>(
        std::min<std::int64_t>(maxFrames, std::max<sf_count_t>(sound.info.frames, 0))));
    while (static_cast<std::int64_t>(out.samples.size()) < maxFrames) {
        // Cuts the last block short so that the total never passes maxFrames: 2,500 frames are
        // asked for as 1,024, 1,024 and 452.
        const sf_count_t wanted = std::min<sf_count_t>(
            BlockFrames, maxFrames - static_cast<std::int64_t>(out.samples.size()));
        const sf_count_t got = Library().readFramesDouble(sound.handle.get(), block.data(), wanted);
        // The data may end before the length the header gives; what was decoded so far is still
        // returned.
        if (got <= 0) {
            break;
        }
        for (sf_count_t frame = 0; frame < got; ++frame) {
            // Channels are interleaved: in stereo, frame 3 starts at index 6.
            out.samples.push_back(block[static_cast<std::size_t>(frame) * channels]);
        }
    }
    return out;
}

} // namespace quorvel
