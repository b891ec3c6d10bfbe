// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxOwner.h"

#include <QPointer>
#include <QWidget>

namespace {

// Keeps the owner window in one guarded static pointer, which reads null once the window is
// destroyed.
QPointer<QWidget>& Owner()
{
    static QPointer<QWidget> owner;
    return owner;
}

}  // namespace

void SetBoxOwner(QWidget* window)
{
    Owner() = window;
}

QWidget* BoxOwner()
{
    return Owner().data();
}
