// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellColours.h"

#include <algorithm>
#include <cmath>

namespace {

// Relative luminance, 0 for black to 1 for white: each channel is made linear before it is
// weighted, as the eye takes green for much brighter than blue.
double Luminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The desktop's grey-text colour, darkened on a light face (lightened on a
// dark one) until covered cells stand apart from uncovered ones.
QColor CoveredFace(const QPalette& palette, const QColor& face)
{
    QColor grey = palette.color(QPalette::Disabled, QPalette::WindowText);
    // Near 0.18 black and white contrast equally with the face, about 4.6 : 1, so the direction
    // chosen can always reach the 3 : 1 asked for.
    const int step = Luminance(face) > 0.18 ? -1 : 1;
    while (ContrastRatio(grey, face) < 3.0) {
        grey.setRgb(std::clamp(grey.red() + step, 0, 255), std::clamp(grey.green() + step, 0, 255),
                    std::clamp(grey.blue() + step, 0, 255));
        // Clamped channels end at black or white, where a further step would change nothing.
        if (grey == QColor(Qt::black) || grey == QColor(Qt::white))
            break;
    }
    return grey;
}

// The palette's text colour where it reads at 4.5 : 1 or better on the face,
// else black or white.
QColor TextOn(const QColor& face, const QPalette& palette)
{
    const QColor text = palette.color(QPalette::WindowText);
    if (ContrastRatio(text, face) >= 4.5)
        return text;
    // The two ratios multiply to 21, so the better one is at least about 4.58, above the 4.5
    // wanted.
    return ContrastRatio(Qt::black, face) >= ContrastRatio(Qt::white, face) ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace

double ContrastRatio(const QColor& first, const QColor& second)
{
    // The 0.05 keeps black from dividing by zero and caps the ratio at 1.05 / 0.05 = 21.
    const double a = Luminance(first) + 0.05;
    const double b = Luminance(second) + 0.05;
    return a > b ? a / b : b / a;
}

namespace {

CellColours WorkedOut(const QPalette& palette)
{
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    CellColours colours;
    for (const Colour colour : {Colour::clBtnFace, Colour::clGrayText, Colour::clRed}) {
        const auto i = static_cast<std::size_t>(colour);
        switch (colour) {
        case Colour::clBtnFace:
            colours.faces[i] = face;
            break;
        case Colour::clGrayText:
            colours.faces[i] = CoveredFace(palette, face);
            break;
        case Colour::clRed:
            colours.faces[i] = QColor(255, 0, 0);
            break;
        }
        // Needs the face set just above. On red, white reaches only 4.0 : 1 and black 5.25 : 1, so
        // a white palette text turns black there.
        colours.texts[i] = TextOn(colours.faces[i], palette);
    }
    return colours;
}

}  // namespace

CellColours CellColoursFor(const QPalette& palette)
{
    static qint64 lastKey = 0;
    static CellColours last;
    // The key changes when the palette is altered, so cells sharing an unchanged palette get the
    // kept colours.
    if (palette.cacheKey() != lastKey) {
        last = WorkedOut(palette);
        lastKey = palette.cacheKey();
    }
    return last;
}
