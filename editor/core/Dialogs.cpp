// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/Dialogs.h"

#include "common/FileFault.h"
#include "common/IoError.h"

#include <cerrno>
#include <new>

namespace quorvel {

BoxRequest IoErrorBox(const std::string& ioErrorText) {
    return {"Quorvel", ioErrorText + ".", BoxIcon::Stop};
}

bool RunCommandGuarded(Dialogs& dialogs, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const FileFault& error) {
        // IoError and DataError alike; the file is named where it is not the one the command is
        // about.
        const std::string prefix = error.InSourceFile() ? error.Path() + ": " : std::string();
        dialogs.MessageBox(IoErrorBox(prefix + error.what()));
    } catch (const std::bad_alloc&) {
        dialogs.MessageBox(IoErrorBox(IoErrorText(ENOMEM)));
    }
    return false;
}

BoxRequest ShowMsgBox(const std::string& text) {
    constexpr std::size_t kLimit = 512;
    std::string shown = "<" + text + ">";
    if (shown.size() > kLimit) {
        shown.resize(kLimit);
    }
    return {"ShowMsg:", shown, BoxIcon::None, true};
}

std::vector<NameFilter> ParseFilter(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= filter.size()) {
        const auto bar = filter.find('|', start);
        const auto end = bar == std::string::npos ? filter.size() : bar;
        parts.push_back(filter.substr(start, end - start));
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    std::vector<NameFilter> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        NameFilter f{parts[i], {}};
        std::size_t from = 0;
        const std::string& patterns = parts[i + 1];
        while (from <= patterns.size()) {
            const auto semi = patterns.find(';', from);
            const auto to = semi == std::string::npos ? patterns.size() : semi;
            if (to > from) {
                f.patterns.push_back(patterns.substr(from, to - from));
            }
            if (semi == std::string::npos) {
                break;
            }
            from = semi + 1;
        }
        filters.push_back(f);
    }
    return filters;
}

} // namespace quorvel
