// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/Game.h"

#include <QWidget>

// One cell of the grid: its colour filling the square inside a raised
// one-pixel bevel, its text centred on it, and a focus ring while it has the
// keyboard focus. A left press released over the cell is a click; every press
// of any button is reported as well. The keyboard does the same: Space and
// Enter click, F and Ctrl+Space press the right button; the arrow keys, Home
// and End (with Ctrl: the corners) ask to move the focus to another cell.
// To a screen reader it is a push button named after its place, described by
// its state, with the actions "Press" and "Toggle" (the flag).
class CellPanel : public QWidget {
    Q_OBJECT

public:
    CellPanel(QWidget* parent, int tag);

    int Tag() const { return tag_; }
    const Cell& Shown() const { return shown_; }
    void Show(const Cell& cell, const QString& description);

    // What a left click does, and a press of the right button.
    void Activate();
    void ToggleFlag();

    // The colour a cell's face takes: covered cells stand apart from
    // uncovered ones by at least 3 : 1 in contrast, in any palette.
    static QColor ColourOf(Colour colour, const QPalette& palette);
    // The colour of a text on a face: the palette's text colour where it
    // reads at 4.5 : 1 or better, else black or white.
    static QColor TextColourOn(const QColor& face, const QPalette& palette);
    // What a screen reader says of the cell at `index` of the board.
    static QString Describe(const Game& game, int index);

signals:
    void clicked();
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void focusMoveRequested(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    int tag_;
    Cell shown_;
    bool leftPressed_ = false;
};

// The contrast ratio of two colours, 1 to 21, as the accessibility
// guidelines define it.
double ContrastRatio(const QColor& first, const QColor& second);
