// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound files other than WAV for the import's tests: AIFF built by hand, FLAC and Ogg Vorbis
// encoded by the audio library (a test that uses EncodedSound links the library), and the
// checksums of an Ogg file made right again after a test patched its header.

#include <algorithm>
#include <cstdint>
#include <sndfile.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel::testing {

using Bytes = std::vector<std::uint8_t>;

// 11,025 as the 80-bit extended number of an AIFF sample rate.
inline const Bytes AiffRate11025{0x40, 0x0C, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};

// A 16-bit AIFF file: big-endian samples, the rate as an 80-bit extended number.
inline Bytes Aiff16(std::uint16_t channels, const std::vector<std::int16_t>& samples,
                    const Bytes& rate = AiffRate11025) {
    const auto bigEndian = [](Bytes& out, std::uint64_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) {
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    Bytes common;
    bigEndian(common, channels, 2);
    bigEndian(common, samples.size() / channels, 4);
    bigEndian(common, 16, 2);
    common.insert(common.end(), rate.begin(), rate.end());
    Bytes sound(8, 0); // offset and block size
    for (const std::int16_t v : samples) {
        bigEndian(sound, static_cast<std::uint16_t>(v), 2);
    }
    Bytes out{'F', 'O', 'R', 'M', 0, 0, 0, 0, 'A', 'I', 'F', 'F'};
    for (const auto& [id, body] : {std::pair{"COMM", common}, std::pair{"SSND", sound}}) {
        out.insert(out.end(), id, id + 4);
        bigEndian(out, body.size(), 4);
        out.insert(out.end(), body.begin(), body.end());
    }
    const std::size_t size = out.size() - 8;
    for (int i = 0; i < 4; ++i) {
        out[std::size_t(4 + i)] = static_cast<std::uint8_t>(size >> (8 * (3 - i)));
    }
    return out;
}

// A sound file of the library's `format` (SF_FORMAT_FLAC | SF_FORMAT_PCM_16, say) at `rate`,
// encoded in memory; `samples` are interleaved when there are several channels.
inline Bytes EncodedSound(int format, int rate, const std::vector<std::int16_t>& samples,
                          int channels = 1) {
    struct Growing {
        Bytes bytes;
        sf_count_t at = 0;
    } file;
    SF_VIRTUAL_IO io{
        [](void* f) { return static_cast<sf_count_t>(static_cast<Growing*>(f)->bytes.size()); },
        [](sf_count_t offset, int whence, void* f) {
            auto& g = *static_cast<Growing*>(f);
            const sf_count_t base = whence == SEEK_SET   ? 0
                                    : whence == SEEK_CUR ? g.at
                                                         : static_cast<sf_count_t>(g.bytes.size());
            g.at = base + offset;
            return g.at;
        },
        [](void* out, sf_count_t count, void* f) {
            auto& g = *static_cast<Growing*>(f);
            const sf_count_t n =
                std::clamp<sf_count_t>(static_cast<sf_count_t>(g.bytes.size()) - g.at, 0, count);
            std::copy_n(g.bytes.begin() + g.at, n, static_cast<std::uint8_t*>(out));
            g.at += n;
            return n;
        },
        [](const void* in, sf_count_t count, void* f) {
            auto& g = *static_cast<Growing*>(f);
            const auto end = static_cast<std::size_t>(g.at + count);
            g.bytes.resize(std::max(g.bytes.size(), end));
            std::copy_n(static_cast<const std::uint8_t*>(in), count, g.bytes.begin() + g.at);
            g.at += count;
            return count;
        },
        [](void* f) { return static_cast<Growing*>(f)->at; }};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (sound == nullptr) {
        throw std::runtime_error(std::string("cannot encode the sound: ") + sf_strerror(nullptr));
    }
    sf_write_short(sound, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(sound);
    return file.bytes;
}

// Recomputes the checksum of every page of an Ogg stream (CRC-32 with the polynomial 0x04C11DB7,
// not reflected, over the page with its checksum field zeroed).
inline void RepairOggChecksums(Bytes& ogg) {
    std::size_t at = 0;
    while (at + 27 <= ogg.size() &&
           std::equal(ogg.begin() + long(at), ogg.begin() + long(at) + 4, "OggS")) {
        const std::size_t segments = ogg[at + 26];
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments && at + 27 + i < ogg.size(); ++i) {
            size += ogg[at + 27 + i];
        }
        size = std::min(size, ogg.size() - at);
        std::fill_n(ogg.begin() + long(at) + 22, 4, 0);
        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < size; ++i) {
            crc ^= std::uint32_t{ogg[at + i]} << 24;
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc & 0x80000000U) != 0 ? (crc << 1) ^ 0x04C11DB7U : crc << 1;
            }
        }
        for (std::size_t i = 0; i < 4; ++i) {
            ogg[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        }
        at += size;
    }
}

// Sets the sample rate in the identification header of an Ogg Vorbis stream ("\x01vorbis", a
// 32-bit version, the channel count, then the rate, little-endian).
inline void PatchVorbisRate(Bytes& ogg, std::uint32_t rate) {
    const std::string id = "\x01vorbis";
    const auto header = std::search(ogg.begin(), ogg.end(), id.begin(), id.end());
    if (header == ogg.end() || ogg.end() - header < 16) {
        throw std::runtime_error("no Vorbis identification header");
    }
    for (int i = 0; i < 4; ++i) {
        header[12 + i] = static_cast<std::uint8_t>(rate >> (8 * i));
    }
    RepairOggChecksums(ogg);
}

} // namespace quorvel::testing
