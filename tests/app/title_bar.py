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
  title_bar.py same-span NARROW WIDE
                                  the same where the window manager draws
                                  at a fraction of a pixel, which moves a
                                  text's edges: a run of marks in the
                                  NARROW window's title bar as wide as the
                                  title's in the WIDE one (to 2 pixels) and
                                  about as marked (to a fifth)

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
    """The rows of the first run of rows with ink, from the top, that is
    more than a line or two (a frame's edge) tall."""
    inked = [any(row) for row in ink(differences)] + [False]
    start = None
    for y, marked in enumerate(inked):
        if marked and start is None:
            start = y
        elif not marked and start is not None:
            if y - start >= 4:
                return differences[start:y]
            start = None
    fail("nothing is drawn in the title bar")


def text_mask(differences):
    """The text's pixels, whatever its colour: those past half its strongest
    contrast (an active and an inactive title differ in colour alone)."""
    strongest = max(max(row) for row in differences)
    return ink(differences, strongest // 2)


def middle_text(wide):
    """The first and last column of the title's text in a wide window's
    title bar, where it stands well apart from the icon and the buttons:
    the cluster of marks around the middle."""
    groups = clusters(ink_columns(ink(wide, 30)), 12)
    middle = len(wide[0]) // 2
    return min(groups, key=lambda group: abs((group[0] + group[1]) / 2 - middle))


def whole(narrow_path, wide_path):
    narrow = first_band(contrast(read_ppm(narrow_path)))
    wide = first_band(contrast(read_ppm(wide_path)))
    if len(narrow) != len(wide):
        fail("the two title bars' marks differ in height: %d and %d rows" % (len(narrow), len(wide)))
    text = middle_text(wide)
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


def same_span(narrow_path, wide_path):
    narrow = first_band(contrast(read_ppm(narrow_path)))
    wide = first_band(contrast(read_ppm(wide_path)))
    text = middle_text(wide)
    width = text[1] - text[0] + 1
    inked = sum(sum(row) for row in text_mask([row[text[0]:text[1] + 1] for row in wide]))
    spans = []
    for group in clusters(ink_columns(ink(narrow, 30)), 12):
        marks = sum(sum(row) for row in text_mask([row[group[0]:group[1] + 1] for row in narrow]))
        spans.append((group[1] - group[0] + 1, marks))
    print("the title's text is %d pixels wide, %d marked; the narrow bar's marks: %s" % (width, inked, spans))
    if not any(abs(span - width) <= 2 and abs(marks - inked) <= inked // 5 for span, marks in spans):
        fail("the narrow window's title bar does not show the whole title")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "whole":
        whole(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == "same-span":
        same_span(sys.argv[2], sys.argv[3])
    else:
        fail("usage: title_bar.py whole|same-span NARROW WIDE")
