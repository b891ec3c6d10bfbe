#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays Pelmora through AT-SPI alone, as a screen reader user would.

    atspi_play.py new-game | lose-by-press | lose-by-flag MINES | win MINES NAME
    atspi_play.py describe CELL... | wait CELL TEXT | alert-ok TEXT | menu NAME
    atspi_play.py frame | press-menu NAME | box-ok | box-active
    atspi_play.py shortcut-news KEYS

new-game: chooses New Game and prints the window's caption. lose-by-press:
chooses New Game, presses cells in order until a mine, and
prints the mines it then finds described. lose-by-flag: flags all MINES but
the last and one cell without a mine. win: flags every one of MINES and gives
NAME in the name box; while the win box and the name box are open, every
action of a covered cell and of the menu's items must fail and change
nothing, and once they have closed, New Game and a press work again. Each
checks what a screen reader would speak and exits non-zero with a message on
the first thing amiss.

The others only read, for a test that plays otherwise: describe prints the
description of each CELL given, one a line; wait waits until a cell's
description begins with TEXT; alert-ok waits for a message box whose text
holds TEXT and prints the centre of its OK button on the screen, "X Y";
menu prints the centre of the menu bar's item whose name begins with NAME.
frame prints the size of the window's inside, "WIDTH HEIGHT" (on Wayland
the menu's centre and the frame are told in the window's own coordinates).
press-menu does the action Press of the menu bar's item whose name begins
with NAME, and returns once whatever it opened has closed. box-ok presses
the OK button of the box that is open and waits until the box has closed.
box-active waits until the game takes a box for its active window.
shortcut-news presses KEYS (with xdotool), the shortcut of a menu bar's item
that opens a box, and fails if an item of the menu bar is told as focused
before the box's button; then it closes the box.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

NOT_STARTED = "尚未開始遊戲"
COVERED = "未翻開"
FLAG = "旗子"
MINE = "地雷"
STEPPED_ON = "踩到的地雷"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, test, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        result = test()
        if result:
            return result
        time.sleep(0.05)
    fail("waited in vain for " + what)


events = []


def on_event(event):
    events.append((event.type, event.source.name if event.source else "", event.source.description if event.source else ""))


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def find_all(root, test, limit=400):
    found, queue = [], [root]
    while queue and len(found) < limit:
        node = queue.pop(0)
        if node is None:
            continue
        try:
            if test(node):
                found.append(node)
            queue.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        except Exception:
            continue
    return found


def application():
    def pelmora():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Pelmora":
                return app
        return None
    return wait_for("the game on the accessibility bus", pelmora)


# A cell's name holds its place; the focused cell's, after New Game, the
# game's news before it.
PLACE = re.compile(r"第 (\d+) 欄，第 (\d+) 列")


def cells(app):
    def all_cells():
        found = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and PLACE.search(n.name))
        return len(found) == 100 and found
    by_index = {}
    for cell in wait_for("the cells", all_cells):
        column, row = [int(part) for part in PLACE.search(cell.name).groups()]
        by_index[(column - 1) * 10 + row - 1] = cell
    return by_index


def act(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            action.doAction(i)
            return
    fail("%s offers no action %s: %s" % (node.name, name, [action.getName(i) for i in range(action.nActions)]))


def refused(node, name):
    """Whether asking the node for its action `name` fails."""
    action = node.queryAction()
    index = next((i for i in range(action.nActions) if action.getName(i) == name), 0)
    try:
        return not action.doAction(index)
    except Exception:
        return True


def nothing_acts_behind_the_box(app, grid, box):
    """Every action of a covered cell and of the menu's items fails while the
    box is open, and the board and the box stay as they are."""
    before = {i: c.description for i, c in grid.items()}
    covered = next(c for c in grid.values() if c.description == COVERED)
    for name in ("Press", "Toggle", "SetFocus"):
        if not refused(covered, name):
            fail("%s's action %s went through behind the %s" % (covered.name, name, box))
    items = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM)
    if len(items) != 5:
        fail("%d menu items, not 5" % len(items))
    for item in items:
        for name in ("Press", "ShowMenu"):
            if not refused(item, name):
                fail("the menu item %s's action %s went through behind the %s" % (item.name, name, box))
    pump()
    time.sleep(0.3)  # what a refused action queued would have done by now
    pump()
    after = {i: c.description for i, c in grid.items()}
    if after != before:
        fail("the board changed behind the %s: %s" % (box, {i: (before[i], after[i]) for i in after if after[i] != before[i]}))
    print("behind the %s: every action of a covered cell and of %d menu items refused" % (box, len(items)))


def new_game(app, grid, focused=True):
    item = wait_for("New Game in the menu", lambda: find_all(app, lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name.startswith("新遊戲")))[0]
    if any(c.description != NOT_STARTED for c in grid.values()):
        fail("a cell is described as in a game before the first New Game")
    act(item, item.queryAction().getName(0))
    wait_for("every cell covered", lambda: all(c.description == COVERED for c in grid.values()))
    if focused and not grid[0].getState().contains(pyatspi.STATE_FOCUSED):
        fail("the top left cell has not the focus after New Game")


def close_alert(app, expected):
    def alert():
        boxes = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_ALERT)
        return boxes and boxes[0]
    box = wait_for("a message box: " + expected, alert)
    # A box's text reaches a screen reader as its description (its label has no name).
    if expected not in box.description:
        fail("the box says '%s', not %s" % (box.description, expected))
    ok = find_all(box, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "OK")[0]
    act(ok, ok.queryAction().getName(0))
    wait_for("the box to close", lambda: not find_all(app, lambda n: n.getRole() == pyatspi.ROLE_ALERT))


def main():
    pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-description")
    app = application()
    mode = sys.argv[1]
    def print_centre(node):
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(extents.x + extents.width // 2, extents.y + extents.height // 2)
    if mode == "alert-ok":
        def alert():
            boxes = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_ALERT and sys.argv[2] in n.description)
            return boxes and boxes[0]
        box = wait_for("a message box: " + sys.argv[2], alert)
        print_centre(find_all(box, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "OK")[0])
        return
    if mode in ("menu", "press-menu"):
        bar = wait_for("the menu bar", lambda: find_all(app, lambda n: n.getRole() == pyatspi.ROLE_MENU_BAR))[0]
        item = wait_for("the menu " + sys.argv[2], lambda: find_all(bar, lambda n: n.name.startswith(sys.argv[2])))[0]
        if mode == "menu":
            print_centre(item)
        else:
            act(item, "Press")
        return
    if mode == "box-ok":
        def box_ok():
            boxes = find_all(app, lambda n: n.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG))
            buttons = boxes and find_all(boxes[0], lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "OK")
            return buttons and buttons[0]
        ok = wait_for("a box with an OK button", box_ok)
        act(ok, ok.queryAction().getName(0))
        wait_for("the box to close", lambda: not box_ok())
        return
    if mode == "shortcut-news":
        # KEYS (xdotool's names) choose an item of the menu bar that opens a
        # box: the keyboard goes from a cell to the box, never to the menu
        # bar, so a screen reader must not be told that an item of it has the
        # focus (one that hears it late reads the box again after it).
        focused = []

        def on_focus(event):
            if event.detail1 and event.source:
                focused.append((event.source.getRole(), event.source.name))
        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        # The bridge has learnt of the listener once a focus reaches it.
        subprocess.run(["xdotool", "key", "Right"], check=True)
        wait_for("the focus on a cell to be told",
                 lambda: any(role == pyatspi.ROLE_PUSH_BUTTON and PLACE.search(name) for role, name in focused))
        del focused[:]
        subprocess.run(["xdotool", "key", "--delay", "50", sys.argv[2]], check=True)
        wait_for("the box's OK button to be told as focused",
                 lambda: (pyatspi.ROLE_PUSH_BUTTON, "OK") in focused)
        items = [name for role, name in focused if role == pyatspi.ROLE_MENU_ITEM]
        if items:
            fail("the menu bar's item %s was told as focused before the box" % items[0])
        ok = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "OK")[0]
        act(ok, ok.queryAction().getName(0))
        wait_for("the box to close",
                 lambda: not find_all(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "OK"))
        return
    if mode == "box-active":
        wait_for("a box the game takes for its active window", lambda: find_all(
            app, lambda n: n.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)
            and n.getState().contains(pyatspi.STATE_ACTIVE)))
        return
    if mode == "frame":
        frame = wait_for("the window", lambda: find_all(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME))[0]
        extents = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(extents.width, extents.height)
        return
    grid = cells(app)
    if mode == "describe":
        for index in sys.argv[2:]:
            print(grid[int(index)].description)
        return
    if mode == "wait":
        index, text = int(sys.argv[2]), sys.argv[3]
        deadline = time.monotonic() + 10
        while not grid[index].description.startswith(text):
            if time.monotonic() > deadline:
                fail("cell %d is described as '%s', not as '%s'" % (index, grid[index].description, text))
            pump()
            time.sleep(0.05)
        return
    # A window that is not active (no keyboard on a headless compositor) has
    # no focus to give.
    new_game(app, grid, focused=mode != "new-game")
    if mode == "new-game":
        frame = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME)[0]
        caption = re.compile(os.environ["PELMORA_GAME_CAPTION"])  # tests/app/expected.sh
        wait_for("the caption of a game", lambda: caption.fullmatch(frame.name))
        print(frame.name)
        return
    if mode == "lose-by-press":
        for index in range(100):
            events.clear()
            act(grid[index], "Press")
            wait_for("cell %d to change" % index, lambda: grid[index].description != COVERED)
            if grid[index].description == STEPPED_ON:
                break
            # A screen reader hears of the change.
            wait_for("the event of cell %d's change" % index, lambda: any(e[1] == grid[index].name for e in events))
        close_alert(app, "你踩到地雷了")
        stepped = [i for i, c in grid.items() if c.description == STEPPED_ON]
        if stepped != [index]:
            fail("stepped-on mines: %s, not the one pressed (%d)" % (stepped, index))
        print(" ".join(str(i) for i, c in sorted(grid.items()) if c.description in (MINE, STEPPED_ON)))
        return
    mines = [int(m) for m in sys.argv[2].split(",")]
    if mode == "lose-by-flag":
        safe = next(i for i in range(100) if i not in mines)
        for index in mines[:-1] + [safe]:
            act(grid[index], "Toggle")
            if index != safe:
                wait_for("a flag on cell %d" % index, lambda: grid[index].description == FLAG)
        close_alert(app, "你輸了")
        wait_for("the mines shown", lambda: grid[mines[-1]].description != COVERED)
        if grid[mines[-1]].description != MINE:
            fail("a mine shown by a wrong flag reads '%s'" % grid[mines[-1]].description)
        if any(c.description == STEPPED_ON for c in grid.values()):
            fail("a loss by a wrong flag tells of a mine stepped on")
        print("wrong flag: the unflagged mine reads '%s'" % MINE)
        return
    for index in mines:
        act(grid[index], "Toggle")
    wait_for("the win box", lambda: find_all(app, lambda n: n.getRole() == pyatspi.ROLE_ALERT))
    nothing_acts_behind_the_box(app, grid, "win box")
    close_alert(app, "你贏了")
    def name_field():
        fields = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_TEXT and n.name.startswith("請輸入你的大名"))
        return fields and fields[0]
    field = wait_for("the name box's field, named by its prompt", name_field)
    nothing_acts_behind_the_box(app, grid, "name box")
    field.queryEditableText().setTextContents(sys.argv[3])
    box = field.parent
    while box is not None and box.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW):
        box = box.parent
    ok = find_all(box, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "OK")[0]
    act(ok, ok.queryAction().getName(0))
    wait_for("the name box to close", lambda: not name_field())
    # The window's actions work again.
    item = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name.startswith("新遊戲"))[0]
    act(item, "Press")
    wait_for("every cell covered again", lambda: all(c.description == COVERED for c in grid.values()))
    act(grid[mines[0]], "Toggle")
    wait_for("a flag after the boxes closed", lambda: grid[mines[0]].description == FLAG)
    print("won, name given; New Game and a flag work again")


main()
