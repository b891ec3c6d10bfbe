#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Feeds touches to an X server's touchscreen made by Xorg's inputtest input
driver (man inputtestdrv), through the driver's socket.

    touch_feed.py SOCKET WIDTH HEIGHT

Reads lines from standard input, each a touch of one finger at a point of the
screen, in pixels of a screen WIDTH x HEIGHT: "begin ID X Y", "update ID X Y"
or "end ID X Y". After each, waits
until the server has handled it and writes "ok". The driver takes one
connection for its whole life, so one feeder serves a whole test.
"""
import socket
import struct
import sys

# xf86-input-inputtest-protocol.h, version 1.1.
CLIENT_VERSION, WAIT_FOR_SYNC, TOUCH = 0, 1, 6
TOUCH_TYPES = {"begin": 18, "update": 19, "end": 20}  # XI_TouchBegin, ...
MAX_VALUATORS = 64
AXIS_MAX = 65535  # the driver's axes run from 0 to this across the screen


def header(length, kind):
    return struct.pack("<Ii", length, kind)


def receive(connection, length):
    data = b""
    while len(data) < length:
        part = connection.recv(length - len(data))
        if not part:
            sys.exit("touch_feed: the X server closed the touchscreen's socket")
        data += part
    return data


def valuators(x, y):
    # xf86ITValuatorData: has_unaccelerated, the mask of the valuators given
    # (axis 0: x, axis 1: y), padding, the valuators, the unaccelerated ones.
    mask = bytes([0b11]) + bytes(7)
    values = [x, y] + [0.0] * (MAX_VALUATORS - 2)
    return (struct.pack("<I", 0) + mask + bytes(4) + struct.pack(f"<{MAX_VALUATORS}d", *values)
            + bytes(8 * MAX_VALUATORS))


def main():
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.connect(sys.argv[1])
    connection.sendall(header(12, CLIENT_VERSION) + struct.pack("<HH", 1, 1))
    length, kind, major, minor = struct.unpack("<IiHH", receive(connection, 12))
    if (major, minor) < (1, 1):
        sys.exit(f"touch_feed: the driver speaks version {major}.{minor}")
    width, height = int(sys.argv[2]), int(sys.argv[3])
    for line in sys.stdin:
        kind, touch, x, y = line.split()
        body = struct.pack("<II", int(touch), TOUCH_TYPES[kind]) + valuators(
            int(x) * AXIS_MAX / (width - 1), int(y) * AXIS_MAX / (height - 1))
        connection.sendall(header(8 + len(body), TOUCH) + body)
        connection.sendall(header(8, WAIT_FOR_SYNC))
        receive(connection, 8)
        print("ok", flush=True)


if __name__ == "__main__":
    main()
