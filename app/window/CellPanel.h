// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CellColours.h"
#include "game/Cell.h"

#include <QWidget>

class TouchPress;
enum class CellCommand;

// One cell of the grid: its colour filling the square inside a raised
// one-pixel bevel, its text centred on it, and a focus ring while it has the
// keyboard focus and the ring is shown (once the keyboard is in use). A left
// press released over the cell is a click; every press of any button is
// reported as well. The keyboard does the same: its keys ask for a click, a
// flag or what a screen reader says (CellKeys), or to move the focus to
// another cell (FocusMove). On a touchscreen a tap is a click and a finger
// held down is a press of the right button (TouchPress); while the hold
// counts, the cell shows a ring like the focus ring's, on its bevel. A
// screen reader sees it through CellAccessible.
class CellPanel : public QWidget {
    Q_OBJECT

public:
    CellPanel(QWidget* parent, int tag);

    int Tag() const { return tag_; }
    // The cell as the panel draws it, and what a screen reader says of it
    // (its description). A screen reader on the cell hears a new
    // description at once.
    const Cell& DisplayedCell() const { return cell_; }
    const QString& Description() const { return description_; }
    void Display(const Cell& cell, const QString& description);

    // Whether the focus ring shows while the cell has the focus.
    void ShowFocusRing(bool shown);
    // A finger is down on the cell and its hold is counting.
    bool HoldCounting() const;

    // Gives the cell the keyboard's focus with words a screen reader speaks
    // before the cell's name (such as that a game began), in the one
    // utterance that presents the cell; they go at the player's next key,
    // click or move.
    void FocusIntroduced(const QString& introduction);
    // The cell's name as a screen reader hears it, with the introduction.
    QString SpokenName(const QString& name) const;

    // What a left click does, and what a press of the right button does.
    void Activate();
    void ToggleFlag();

signals:
    void clicked();
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    // F, Ctrl+Space or a screen reader's "Toggle": a flag put or taken away.
    void flagRequested();
    void focusMoveRequested(int index);
    // S: the player asks how the game stands.
    void statusRequested();
    // A: the player asks what lies around the cell.
    void neighbourhoodRequested();

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Run(CellCommand command);

    int tag_;
    Cell cell_;
    QString description_;
    QString introduction_;
    CellColours colours_;
    bool leftPressed_ = false;
    bool focusRingShown_ = false;
    TouchPress* touch_ = nullptr;  // made in the constructor's body: a child's events come before
};
