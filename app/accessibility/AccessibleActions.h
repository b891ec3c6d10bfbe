// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <functional>

class QObject;

// The actions an accessible part of the window (a cell, a menu's item)
// offers: `actions`, or none while a box is open (BoxOpen), so that an
// action asked for by switch access, voice control or a screen reader then
// fails instead of acting behind the box.
QStringList OfferedActions(QStringList actions);

// Runs `action` from `context`'s event loop, once the assistive tool that
// asked for it has its answer (a box the action opens has an event loop of
// its own, and a tool waiting on its call would wait for the box). Dropped
// when a box came before it.
void RunOnceAnswered(QObject* context, std::function<void()> action);
