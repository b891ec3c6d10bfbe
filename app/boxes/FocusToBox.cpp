// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusToBox.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

FocusToBox::FocusToBox(QWidget* box) : box_(box), owner_(box->parentWidget() ? box->parentWidget()->window() : nullptr)
{
    if (owner_)
        owner_->installEventFilter(this);
}

FocusToBox::~FocusToBox()
{
    if (owner_)
        owner_->removeEventFilter(this);
}

bool FocusToBox::eventFilter(QObject* watched, QEvent* event)
{
    // Asked for once Qt has done with making the owner the active window.
    if (watched == owner_ && event->type() == QEvent::WindowActivate && box_->isVisible())
        QTimer::singleShot(0, box_, [box = box_] { box->activateWindow(); });
    return false;
}
