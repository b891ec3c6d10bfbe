#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An output module of speech-dispatcher's that speaks nothing and appends
every message it is given to speak, as text, to the file named by
PELMORA_SPOKEN: one line for each line of the message, SSML markup taken
out. speech-dispatcher starts it (AddModule) and talks to it on its
standard input and output, one command a line, as to any output module.

speech-dispatcher's own generic module could write the messages through a
shell command, but the one in speech-dispatcher 0.12 writes stray bytes for
a key's name and, at times, a message a second time after a longer one.
"""
import html
import os
import re
import sys

VOICES = ["zh\tzh\tMALE1", "en\ten\tMALE1"]


def reply(*lines):
    sys.stdout.write("".join(line + "\n" for line in lines))
    sys.stdout.flush()


def block():
    """The lines after a command, up to the line "." (a line that begins
    with a dot comes with one more)."""
    lines = []
    for line in sys.stdin:
        line = line.rstrip("\n")
        if line == ".":
            break
        lines.append(line[1:] if line.startswith("..") else line)
    return lines


def text_of(message):
    return html.unescape(re.sub(r"<[^>]*>", "", message))


def main():
    spoken = os.environ["PELMORA_SPOKEN"]
    for command in sys.stdin:
        command = command.strip()
        if command == "INIT":
            reply("299-Writing what is spoken to " + spoken, "299 OK LOADED SUCCESSFULLY")
        elif command in ("AUDIO", "LOGLEVEL", "SET"):
            reply({"AUDIO": "207 OK RECEIVING AUDIO SETTINGS", "LOGLEVEL": "207 OK RECEIVING LOGLEVEL SETTINGS",
                   "SET": "203 OK RECEIVING SETTINGS"}[command])
            block()
            reply({"AUDIO": "203 OK AUDIO INITIALIZED", "LOGLEVEL": "203 OK LOGLEVEL SET",
                   "SET": "203 OK SETTINGS RECEIVED"}[command])
        elif command == "LIST VOICES":
            reply(*["200-" + voice for voice in VOICES], "200 OK VOICE LIST SENT")
        elif command in ("SPEAK", "CHAR", "KEY", "SOUND_ICON"):
            reply("202 OK RECEIVING MESSAGE")
            message = "\n".join(block())
            reply("200 OK SPEAKING")
            with open(spoken, "a", encoding="utf-8") as out:
                out.write(text_of(message) + "\n")
            reply("701 BEGIN", "702 END")
        elif command == "QUIT":
            reply("210 OK QUIT")
            return
        # STOP and PAUSE: every message is written whole at once, and there
        # is nothing to stop; speech-dispatcher wants no answer.


if __name__ == "__main__":
    main()
