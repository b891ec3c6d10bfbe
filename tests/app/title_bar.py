#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whether a title bar shows the window's title whole, from screenshots of
the title bar alone (binary PPM files, as ImageMagick writes them):

  title_bar.py whole NARROW WIDE  the title's text, as the window manager
                                  draws it in the WIDE window, stands in the
                                  NARROW window's title bar to the pixel (a
                                  title cut short, or with "…", does not)
  title_bar.py centred BAR        the text between the window's icon (the
                                  leftmost mark) and its three buttons (the
                                  three rightmost) lies centred on the bar,
                                  as Qt's own decorations centre a title they
                                  do not have to clip; BAR may reach below
                                  the title bar (into the menu bar): the
                                  first band of rows with marks is taken

A pixel is ink where it stands out from its row's commonest colour."""
import sys
from collections import Counter


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def read_ppm(path):
    with open(path, "rb") as file:
        data = file.read()
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    if fields[0] != b"P6" or fields[3] != b"255":
        fail(path + " is no 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position + 1:]
    return [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]


def ink(rows):
    mask = []
    for row in rows:
        background = Counter(row).most_common(1)[0][0]
        mask.append([sum(abs(a - b) for a, b in zip(pixel, background)) > 90 for pixel in row])
    return mask


def ink_columns(mask):
    return [x for x in range(len(mask[0])) if any(row[x] for row in mask)]


def clusters(columns, gap):
    groups = []
    for x in columns:
        if groups and x - groups[-1][1] <= gap:
            groups[-1][1] = x
        else:
            groups.append([x, x])
    return groups


def whole(narrow_path, wide_path):
    narrow = ink(read_ppm(narrow_path))
    wide = ink(read_ppm(wide_path))
    if len(narrow) != len(wide):
        fail("the two title bars differ in height")
    # In the wide window the title stands well apart from the icon and the
    # buttons: the cluster of ink around the middle.
    groups = clusters(ink_columns(wide), 12)
    middle = len(wide[0]) // 2
    text = min(groups, key=lambda group: abs((group[0] + group[1]) / 2 - middle))
    template = [row[text[0]:text[1] + 1] for row in wide]
    inked = sum(sum(row) for row in template)
    width = text[1] - text[0] + 1
    best = None
    for offset in range(0, len(narrow[0]) - width + 1):
        mismatched = sum(narrow[y][offset + x] != template[y][x] for y in range(len(template)) for x in range(width))
        if best is None or mismatched < best[0]:
            best = (mismatched, offset)
    print("the title's text is %d pixels wide; best match in the narrow bar: %s mismatched pixels of %d at x=%s"
          % (width, best[0] if best else "-", inked, best[1] if best else "-"))
    if best is None or best[0] > inked // 50:
        fail("the narrow window's title bar does not show the whole title")


def first_band(mask):
    """The rows of the first run of rows with ink, from the top."""
    inked = [any(row) for row in mask]
    if not any(inked):
        fail("nothing is drawn in the title bar")
    start = inked.index(True)
    end = inked.index(False, start) if False in inked[start:] else len(mask)
    return mask[start:end]


def centred(bar_path):
    bar = first_band(ink(read_ppm(bar_path)))
    groups = clusters(ink_columns(bar), 8)
    if len(groups) < 5:
        fail("expected an icon, a title and three buttons; found %d marks: %s" % (len(groups), groups))
    text = [groups[1][0], groups[-4][1]]
    centre = (text[0] + text[1]) / 2
    print("title from x=%d to x=%d, its centre %.1f, the bar's %.1f; icon ends at %d, the buttons begin at %d"
          % (text[0], text[1], centre, len(bar[0]) / 2, groups[0][1], groups[-3][0]))
    if abs(centre - len(bar[0]) / 2) > 3:
        fail("the title is not centred: it is cut")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "whole":
        whole(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "centred":
        centred(sys.argv[2])
    else:
        fail("usage: title_bar.py whole NARROW WIDE | centred BAR")
