// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/wav/LoadedLibrary.h"

#include <dlfcn.h>

namespace quorvel {

// Opens a shared library on construction and looks up its functions by name, keeping the first
// failure as text; after a failed open every lookup gives nullptr.
LoadedLibrary::LoadedLibrary(const char* soname, const char* what)
    : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)), what_(what) {
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        failure_ = what_ + " cannot be loaded: " + (reason != nullptr ? reason : soname);
    }
}

void* LoadedLibrary::Symbol(const char* name) {
    if (handle_ == nullptr) {
        return nullptr;
    }
    void* symbol = dlsym(handle_, name);
    // Later missing names do not replace the first one.
    if (symbol == nullptr && failure_.empty()) {
        failure_ = what_ + " lacks " + name;
    }
    return symbol;
}

} // namespace quorvel
