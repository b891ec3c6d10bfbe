#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Finds the game's grid of covered cells on a screenshot, and tells whether
it is drawn crisp in the screenshot's pixels.

    crisp_grid.py IMAGE X Y WIDTH HEIGHT CELL

Looks for a grid whose top left corner lies in the area given (a few pixels
about where it should be): ten by ten cells of CELL pixels, each a bevel and
a face of flat colour: three colours to a cell, the same three in every
cell, and one alone inside the bevel. Cell 0 may carry the focus ring, and
is passed over. Prints where the grid begins and exits 0; otherwise says what
the cells show where the grid fits best, and exits 1.
"""
import subprocess
import sys

path = sys.argv[1]
area_x, area_y, area_width, area_height, cell = (int(value) for value in sys.argv[2:7])
size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True).stdout
width, height = (int(value) for value in size.split())
data = subprocess.run(["convert", path, "-alpha", "off", "rgb:-"], capture_output=True, check=True).stdout


def pixel(x, y):
    at = 3 * (y * width + x)
    return data[at:at + 3]


def colours(x, y, w, h):
    return {pixel(x + i, y + j) for j in range(h) for i in range(w)}


def cells_at(x, y, indices):
    """What each cell shows with the grid's top left at x, y: its colours,
    and the colours inside its bevel."""
    bevel = (cell + 9) // 10
    found = []
    for index in indices:
        left, top = x + index // 10 * cell, y + index % 10 * cell
        found.append((colours(left, top, cell, cell), colours(left + bevel, top + bevel, cell - 2 * bevel, cell - 2 * bevel)))
    return found


def crisp(shown):
    palette = shown[0][0]
    return len(palette) == 3 and all(whole == palette and len(inside) == 1 for whole, inside in shown)


every = range(1, 100)
best = None
for y in range(max(area_y, 0), min(area_y + area_height, height - 10 * cell + 1)):
    for x in range(max(area_x, 0), min(area_x + area_width, width - 10 * cell + 1)):
        shown = cells_at(x, y, (11, 55, 99))
        if crisp(shown) and crisp(cells_at(x, y, every)):
            print(x, y)
            sys.exit(0)
        blends = sum(len(whole) for whole, _ in shown)
        if best is None or blends < best[0]:
            best = (blends, x, y, shown)
if best is None:
    sys.exit("no grid fits on the screenshot there")
_, x, y, shown = best
sys.exit("no crisp grid; where it fits best (%d, %d), cells 11, 55 and 99 show %s colours, %s inside the bevel"
         % (x, y, [len(whole) for whole, _ in shown], [len(inside) for _, inside in shown]))
