#pragma once

#include "game/Cell.h"

#include <QWidget>

// One cell of the grid: its colour filling the square inside a raised
// one-pixel bevel, its text centred on it. A left press released over the cell
// is a click; every press of any button is reported as well.
class CellPanel : public QWidget {
    Q_OBJECT

public:
    CellPanel(QWidget* parent, int tag);

    int Tag() const { return tag_; }
    const Cell& Shown() const { return shown_; }
    void Show(const Cell& cell);

    static QColor ColourOf(Colour colour, const QPalette& palette);

signals:
    void clicked();
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int tag_;
    Cell shown_;
    bool leftPressed_ = false;
};
