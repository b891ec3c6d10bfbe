// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellPixels.h"

#include "app/window/CellColours.h"
#include "app/window/TForm1.h"
#include "game/Cell.h"

// Builds a dark palette for the tests and reads a cell's colours back from a screenshot of the
// grid. Sampling works in the image's own pixels, and pixels are ranked by their contrast with the
// face, not by raw colour distance.
QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Light, QColor(90, 90, 90));
    dark.setColor(QPalette::Dark, QColor(25, 25, 25));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(110, 110, 110));
    return dark;
}

CellPixels PixelsOf(const QImage& grid, int index, int insetFrom, int insetTo)
{
    const qreal scale = grid.devicePixelRatio();
    // Positions scale from logical to image pixels: with 20-pixel cells and a ratio of 1.5, column
    // 3 starts at 90.
    const int x0 = qRound(ColumnOf(index) * TForm1::CellSize * scale);
    const int y0 = qRound(RowOf(index) * TForm1::CellSize * scale);
    const QColor face = grid.pixelColor(x0 + qRound(5 * scale), y0 + qRound(5 * scale));
    CellPixels pixels{face, face};
    // The strict comparison from 1 leaves the face as the answer until a pixel scores higher.
    double best = 1;
    for (int y = qRound(insetFrom * scale); y < qRound(insetTo * scale); ++y) {
        for (int x = qRound(insetFrom * scale); x < qRound(insetTo * scale); ++x) {
            const QColor colour = grid.pixelColor(x0 + x, y0 + y);
            if (const double contrast = ContrastRatio(colour, pixels.face); contrast > best) {
                best = contrast;
                pixels.strongest = colour;
            }
        }
    }
    return pixels;
}
