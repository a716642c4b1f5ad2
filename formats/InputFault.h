// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a format refuses its input. Every reader and check under formats/ answers with its value or
// an InputFault, whose text names the fault as the user reads it ("Bitmap has no pixels", "WAV
// files must be in standard PCM format."); the caller shows it its own way (the editor in its
// message box, the command-line program on standard error). Nothing under formats/ reports
// through a callback or throws for a refusal.
//
// The one exception: input that ends before a field it declares is met by the bounded reader
// (common/ByteReader.h), which throws DataError "Read beyond end of file", the same error a short
// read of a file gives, and the command reports it as such. A caller's broken precondition (not
// the input) is std::invalid_argument.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace quorvel {

struct InputFault {
    // Names the fault. Empty for input that a check refuses without a text of its own (too short
    // to be such a file at all), which the editor has always refused silently; a caller that must
    // say something says its own text then.
    std::string Text;

    bool Silent() const { return Text.empty(); }

    friend bool operator==(const InputFault&, const InputFault&) = default;
};

// The value read from the input, or the fault that refused it. Reads like std::optional: true
// when there is a value, * and -> reach it (std::bad_variant_access when there is none).
template <typename T> class [[nodiscard]] Parsed {
public:
    Parsed(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Parsed(InputFault fault) : state_(std::in_place_index<1>, std::move(fault)) {}

    explicit operator bool() const { return state_.index() == 0; }

    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    // The fault, or nullptr when the input was taken.
    const InputFault* Fault() const { return std::get_if<1>(&state_); }

private:
    std::variant<T, InputFault> state_;
};

// The answer of a check (and of a decode into the caller's memory): the input passes, or the
// fault that refuses it. True when it passes.
struct Passed {};
using Checked = Parsed<Passed>;

// A value decoded as far as its input allowed, with the fault that stopped the decoding there:
// what was decoded until then is kept, the rest stays as the decoder documents.
template <typename T> struct Decoded {
    T Value;
    std::optional<InputFault> Fault;
};

} // namespace quorvel
