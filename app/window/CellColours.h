// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/Cell.h"

#include <QColor>
#include <QPalette>

#include <array>

// The colours a cell paints with, worked out once for a palette: for each of
// the board's colours, the cell's face and the colour of a text on it.
// Covered cells stand apart from uncovered ones by at least 3 : 1 in
// contrast, and a text reads on its face at 4.5 : 1 or better, in any palette.
struct CellColours {
    std::array<QColor, 3> faces;
    std::array<QColor, 3> texts;

    const QColor& Face(Colour colour) const { return faces[static_cast<std::size_t>(colour)]; }
    const QColor& Text(Colour colour) const { return texts[static_cast<std::size_t>(colour)]; }
};

// The colours for a palette; the last palette's are kept, so that a grid of
// cells with one palette works them out once.
CellColours CellColoursFor(const QPalette& palette);

// The contrast ratio of two colours, 1 to 21, as the accessibility
// guidelines define it.
double ContrastRatio(const QColor& first, const QColor& second);
