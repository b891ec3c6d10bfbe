#pragma once

#include <string>

// The three colours a cell can take. A cell keeps no state but its colour and
// its text; the rules read a cell's state back from them.
enum class Colour {
    clBtnFace,   // uncovered, or blank before the first game
    clGrayText,  // covered
    clRed,       // a flag, or a mine shown at the end of a game
};

struct Cell {
    Colour colour = Colour::clBtnFace;
    std::string text;  // "", "1" to "8", "X" (a flag) or "*" (the mine hit)
};
