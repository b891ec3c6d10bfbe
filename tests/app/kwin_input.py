#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Presses keys on KWin's keyboard and clicks with its pointer, as a player
would, through KWin's fake input protocol (org_kde_kwin_fake_input) on
$WAYLAND_DISPLAY.

    kwin_input.py PRESS...

Each PRESS is a key name, or names joined by "+" held together (alt+n
presses Alt, then N, and lets go of both, 50 ms later, as a person's keys
go), or click@X,Y: the left button pressed and let go at X, Y on the
screen. Key names: the letters, the digits, return, space, escape, tab,
home, up, down, left, right, alt, ctrl, shift. Returns once KWin has taken
every press.

A client of the Wayland protocol of its own, a few messages long: the
protocol is a socket and fixed-layout messages, and Debian has no library
for it to Python.
"""
import os
import socket
import struct
import sys
import time

CODES = {"escape": 1, "tab": 15, "return": 28, "ctrl": 29, "shift": 42, "alt": 56, "space": 57,
         "home": 102, "up": 103, "left": 105, "right": 106, "down": 108}
for row, first in (("1234567890", 2), ("qwertyuiop", 16), ("asdfghjkl", 30), ("zxcvbnm", 44)):
    CODES.update({key: first + i for i, key in enumerate(row)})

# A client's objects take the numbers from 2 on, in the order it makes them.
DISPLAY, REGISTRY = 1, 2
next_id = 3


def new_id():
    global next_id
    next_id += 1
    return next_id - 1


def text(value):
    data = value.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def send(sock, target, opcode, payload=b""):
    sock.sendall(struct.pack("<II", target, (8 + len(payload)) << 16 | opcode) + payload)


def events(sock):
    """The compositor's messages, as (object, opcode, payload)."""
    buffer = b""
    while True:
        while len(buffer) >= 8:
            target, word = struct.unpack_from("<II", buffer)
            size = word >> 16
            if len(buffer) < size:
                break
            yield target, word & 0xFFFF, buffer[8:size]
            buffer = buffer[size:]
        data = sock.recv(65536)
        if not data:
            sys.exit("KWin closed the connection")
        buffer += data


def roundtrip(sock, stream, on_event=lambda *_: None):
    """Waits until KWin has handled every message sent so far."""
    callback = new_id()
    send(sock, DISPLAY, 0, struct.pack("<I", callback))  # wl_display.sync
    for target, opcode, payload in stream:
        if target == DISPLAY and opcode == 0:  # wl_display.error
            _, code = struct.unpack_from("<II", payload)
            length, = struct.unpack_from("<I", payload, 8)
            sys.exit("KWin refused: %d %s" % (code, payload[12:12 + length - 1].decode()))
        if target == callback and opcode == 0:  # wl_callback.done
            return
        on_event(target, opcode, payload)


BUTTON_LEFT = 0x110


def fixed(value):
    """A number in the protocol's 24.8 fixed point."""
    return struct.pack("<i", int(value * 256))


def main():
    presses = [press if press.startswith("click@") else press.split("+") for press in sys.argv[1:]]
    unknown = [name for press in presses if isinstance(press, list) for name in press if name not in CODES]
    if unknown:
        sys.exit("no such key: %s" % ", ".join(unknown))
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"]))
    stream = events(sock)
    send(sock, DISPLAY, 1, struct.pack("<I", REGISTRY))  # wl_display.get_registry
    found = {}

    def on_global(target, opcode, payload):
        if target == REGISTRY and opcode == 0:  # wl_registry.global
            name, length = struct.unpack_from("<II", payload)
            interface = payload[8:8 + length - 1].decode()
            version, = struct.unpack_from("<I", payload, 8 + length + (-length % 4))
            found[interface] = (name, version)
    roundtrip(sock, stream, on_global)
    if "org_kde_kwin_fake_input" not in found:
        sys.exit("KWin offers no fake input")
    name, version = found["org_kde_kwin_fake_input"]
    if version < 4:
        sys.exit("KWin's fake input has no keyboard (version %d)" % version)
    fake_input = new_id()
    send(sock, REGISTRY, 0, struct.pack("<I", name) + text("org_kde_kwin_fake_input")
         + struct.pack("<II", 4, fake_input))  # wl_registry.bind
    send(sock, fake_input, 0, text("Pelmora's tests") + text("to type as a player"))  # authenticate
    for press in presses:
        if isinstance(press, str):
            x, y = (float(value) for value in press[len("click@"):].split(","))
            # Each step once KWin has taken the one before: the pointer's
            # window is the one under it only once the motion is done.
            send(sock, fake_input, 9, fixed(x) + fixed(y))  # pointer_motion_absolute
            roundtrip(sock, stream)
            send(sock, fake_input, 2, struct.pack("<II", BUTTON_LEFT, 1))  # button, pressed
            roundtrip(sock, stream)
            send(sock, fake_input, 2, struct.pack("<II", BUTTON_LEFT, 0))  # released
            roundtrip(sock, stream)
            continue
        codes = [CODES[name] for name in press]
        for code in codes:
            send(sock, fake_input, 10, struct.pack("<II", code, 1))  # keyboard_key, pressed
        roundtrip(sock, stream)
        time.sleep(0.05)
        for code in reversed(codes):
            send(sock, fake_input, 10, struct.pack("<II", code, 0))  # released
        roundtrip(sock, stream)


main()
