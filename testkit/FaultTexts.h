// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answers of formats/ in the forms the tests compare: the value or nothing, and the list of
// texts a caller shows (empty for a value and for a silent fault).

#include "formats/InputFault.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvel::testing {

inline std::vector<std::string> FaultTexts(const InputFault* fault) {
    if (fault == nullptr || fault->Silent()) {
        return {};
    }
    return {fault->Text};
}

inline std::vector<std::string> FaultTexts(const std::optional<InputFault>& fault) {
    return FaultTexts(fault ? &*fault : nullptr);
}

template <typename T> std::vector<std::string> FaultTexts(const Parsed<T>& parsed) {
    return FaultTexts(parsed.Fault());
}

// Keeps the texts of the faults it sees, as a window would show them one after the other.
struct FaultRecorder {
    std::vector<std::string> messages;

    template <typename Answer> Answer Record(Answer answer) {
        for (std::string& text : FaultTexts(answer)) {
            messages.push_back(std::move(text));
        }
        return answer;
    }
};

template <typename T> std::optional<T> ValueOf(const Parsed<T>& parsed) {
    return parsed ? std::optional<T>(*parsed) : std::nullopt;
}

} // namespace quorvel::testing
