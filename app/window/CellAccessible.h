// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class CellPanel;

// A cell as a screen reader sees it: a focusable push button, named after its
// place and described by its state, with two actions: "Press" (a left click)
// and "Toggle" (a right-button press: a flag put or taken away).
class CellAccessible : public QAccessibleWidget {
public:
    explicit CellAccessible(CellPanel* cell);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& action) const override;
    QStringList keyBindingsForAction(const QString& action) const override;
    void doAction(const QString& action) override;
};

// Makes every CellPanel reach a screen reader as a CellAccessible.
void InstallCellAccessibility();
