// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/app/DisplayCheck.h"

#include "common/ExitStatus.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace quorvel {
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A message held back while the platform starts, with the parts of its context that outlive it.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

QtMessageHandler g_previous = nullptr;
std::vector<HeldMessage> g_held;
bool g_holding = false;

void HoldPlatformMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::string_view category = context.category != nullptr ? context.category : "";
    if (type == QtFatalMsg) {
        // The plugin's own first complaint says what went wrong ("could not connect to display
        // :5"); the fatal text after it only lists plugins.
        const QString reason =
            g_held.empty() ? text.section(QLatin1Char('\n'), 0, 0) : g_held.front().text;
        std::fprintf(stderr, "quorvel: cannot open a window: %s\n", qPrintable(reason));
        std::fflush(stderr);
        std::_Exit(ExitStatus::Failure);
    }
    if (category.starts_with("qt.qpa")) {
        g_held.push_back({type, std::string(category), text});
        return;
    }
    g_previous(type, context, text);
}

} // namespace

std::string MissingDisplayText() {
    if (Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY")) {
        return {};
    }
    return "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

ExitOnUnreachableDisplay::ExitOnUnreachableDisplay() {
    g_previous = qInstallMessageHandler(HoldPlatformMessages);
    g_holding = true;
}

ExitOnUnreachableDisplay::~ExitOnUnreachableDisplay() {
    Release();
}

void ExitOnUnreachableDisplay::Release() {
    if (!g_holding) {
        return;
    }
    g_holding = false;
    qInstallMessageHandler(g_previous);
    for (const HeldMessage& message : g_held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        g_previous(message.type, context, message.text);
    }
    g_held.clear();
}

} // namespace quorvel
