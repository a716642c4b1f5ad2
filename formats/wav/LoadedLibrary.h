// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shared library opened at its first use rather than linked. The sound libraries bring
// libraries of their own (the codecs, the thread runtime), and loading them at the start cost
// every command, also the many that never read a sound file.

#include <string>

namespace quorvel {

class LoadedLibrary {
public:
    // Opens `soname`, the name the linker would have recorded; `what` names the library in a
    // failure ("the audio library").
    LoadedLibrary(const char* soname, const char* what);

    // Sets `function` to the library's function `name`, or to nullptr, with the failure noted.
    template <typename Function> void Bind(const char* name, Function& function) {
        function = reinterpret_cast<Function>(Symbol(name));
    }

    // Why the library cannot be used ("the audio library lacks sf_close"); empty when it can.
    const std::string& Failure() const { return failure_; }

private:
    void* Symbol(const char* name);

    void* handle_ = nullptr;
    std::string what_;
    std::string failure_;
};

} // namespace quorvel
