#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks through AT-SPI that the game's window shows its whole menu bar:
every menu title's extents lie inside the window's, and the menu bar has no
overflow button ("»") holding titles it could not show. Prints the extents."""
import sys
import time

import pyatspi


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def find(node, role):
    if node.getRole() == role:
        return node
    for child in children(node):
        found = find(child, role)
        if found:
            return found
    return None


deadline = time.monotonic() + 20
menu_bar = None
while menu_bar is None and time.monotonic() < deadline:
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Pelmora":
            menu_bar = find(app, pyatspi.ROLE_MENU_BAR)
    time.sleep(0.1)
if menu_bar is None:
    fail("no menu bar on the accessibility bus")
frame = menu_bar
while frame.getRole() != pyatspi.ROLE_FRAME:
    frame = frame.parent
screen = pyatspi.DESKTOP_COORDS
window = frame.queryComponent().getExtents(screen)
print("window %dx%d at %d,%d" % (window.width, window.height, window.x, window.y))
titles = 0
for item in children(menu_bar):
    box = item.queryComponent().getExtents(screen)
    print("%s: %s %dx%d at %d,%d" % (item.getRoleName(), item.name, box.width, box.height, box.x, box.y))
    if item.getRole() != pyatspi.ROLE_MENU_ITEM:
        fail("the menu bar holds a %s '%s': titles overflow" % (item.getRoleName(), item.name))
    if item.queryComponent().getExtents(screen).width <= 0 or not item.getState().contains(pyatspi.STATE_SHOWING):
        fail("the title '%s' is not shown" % item.name)
    if box.x < window.x or box.y < window.y or box.x + box.width > window.x + window.width \
            or box.y + box.height > window.y + window.height:
        fail("the title '%s' lies outside the window" % item.name)
    titles += 1
if titles != 3:
    fail("%d menu titles, not 3" % titles)
