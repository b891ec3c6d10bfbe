#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whether a title bar shows the window's title whole, from screenshots of
the title bar (binary PPM files, as ImageMagick writes them):

  title_bar.py whole NARROW WIDE  the title's text, as the window manager
                                  draws it in the WIDE window, stands in the
                                  NARROW window's title bar to the pixel (a
                                  title cut short, or with "…", does not);
                                  each screenshot may reach below the title
                                  bar: the first band of rows with marks,
                                  from the top, is taken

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


def contrast(rows):
    """Each pixel's difference from its row's commonest colour."""
    result = []
    for row in rows:
        background = Counter(row).most_common(1)[0][0]
        result.append([sum(abs(a - b) for a, b in zip(pixel, background)) for pixel in row])
    return result


def ink(differences, threshold=90):
    return [[difference > threshold for difference in row] for row in differences]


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


def first_band(differences):
    """The rows of the first run of rows with ink, from the top."""
    inked = [any(row) for row in ink(differences)]
    if not any(inked):
        fail("nothing is drawn in the title bar")
    start = inked.index(True)
    end = inked.index(False, start) if False in inked[start:] else len(differences)
    return differences[start:end]


def text_mask(differences):
    """The text's pixels, whatever its colour: those past half its strongest
    contrast (an active and an inactive title differ in colour alone)."""
    strongest = max(max(row) for row in differences)
    return ink(differences, strongest // 2)


def whole(narrow_path, wide_path):
    narrow = first_band(contrast(read_ppm(narrow_path)))
    wide = first_band(contrast(read_ppm(wide_path)))
    if len(narrow) != len(wide):
        fail("the two title bars' marks differ in height: %d and %d rows" % (len(narrow), len(wide)))
    # In the wide window the title stands well apart from the icon and the
    # buttons: the cluster of marks around the middle.
    groups = clusters(ink_columns(ink(wide, 30)), 12)
    middle = len(wide[0]) // 2
    text = min(groups, key=lambda group: abs((group[0] + group[1]) / 2 - middle))
    template = text_mask([row[text[0]:text[1] + 1] for row in wide])
    inked = sum(sum(row) for row in template)
    width = text[1] - text[0] + 1
    best = None
    for offset in range(0, len(narrow[0]) - width + 1):
        candidate = text_mask([row[offset:offset + width] for row in narrow])
        mismatched = sum(candidate[y][x] != template[y][x] for y in range(len(template)) for x in range(width))
        if best is None or mismatched < best[0]:
            best = (mismatched, offset)
    print("the title's text is %d pixels wide; best match in the narrow bar: %s mismatched pixels of %d at x=%s"
          % (width, best[0] if best else "-", inked, best[1] if best else "-"))
    if best is None or best[0] > inked // 50:
        fail("the narrow window's title bar does not show the whole title")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "whole":
        whole(sys.argv[2], sys.argv[3])
    else:
        fail("usage: title_bar.py whole NARROW WIDE")
