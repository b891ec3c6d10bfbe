// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoDisplayGuard.h"

#include <QString>
#include <QtGlobal>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

QtMessageHandler previous = nullptr;
std::vector<std::pair<QtMsgType, std::string>> held;

// Whether the platform failed for want of a display: none is named, or the
// one named cannot be reached. A platform plugin that is missing or broken
// is another failure, whatever the display.
bool NoDisplay()
{
    const auto said = [](const char* words) {
        return std::any_of(held.begin(), held.end(),
                           [&](const auto& message) { return message.second.find(words) != std::string::npos; });
    };
    if (said("Could not find the Qt platform plugin") || said("could not load the Qt platform plugin"))
        return false;
    const bool named = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    return !named || said("could not connect to display") || said("wl_display");
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    (void)context;
    held.emplace_back(type, message.toStdString());
    if (type != QtFatalMsg)
        return;
    if (NoDisplay()) {
        std::fputs("pelmora: no display to show the game on (is DISPLAY or WAYLAND_DISPLAY set?)\n", stderr);
    } else {
        for (const auto& [heldType, text] : held)
            std::fprintf(stderr, "pelmora: %s\n", text.c_str());
    }
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

NoDisplayGuard::NoDisplayGuard()
{
    previous = qInstallMessageHandler(HoldOrEnd);
}

NoDisplayGuard::~NoDisplayGuard()
{
    qInstallMessageHandler(previous);
    for (const auto& [type, message] : held)
        previous(type, QMessageLogContext(), QString::fromStdString(message));
    held.clear();
}
