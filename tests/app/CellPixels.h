// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>

// A dark palette, as a dark desktop theme gives the window.
QPalette DarkPalette();

// The colours of a cell on a screenshot of the grid: its face (a pixel
// beside the ring and away from the text) and, of its pixels between the
// insets, the one that differs most from the face (the face itself when none
// differs).
struct CellPixels {
    QColor face;
    QColor strongest;
};

CellPixels PixelsOf(const QImage& grid, int index, int insetFrom, int insetTo);
