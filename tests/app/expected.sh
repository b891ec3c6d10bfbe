# SPDX-License-Identifier: GPL-3.0-or-later
# The caption as the tests of the real program expect it, written once as
# the literal text a player sees, never read from the program. Sourced by
# desktop.sh, so every test that sources that has it; exported for the
# Python helpers those tests start (atspi_play.py).

# The window's caption before a game, and every box's title.
export PELMORA_CAPTION=Pelmora
# The same as a whole window name, for xdotool's --name (a regular expression).
export PELMORA_CAPTION_NAME='^Pelmora$'
# The caption of a game, "Pelmora(數量:N)" with the mines from 1 to 10: an
# extended regular expression, as bash's =~ and Python's re take it.
export PELMORA_GAME_CAPTION='^Pelmora\(數量:([1-9]|10)\)$'
# How that caption begins, where a compositor's list of titles holds it
# among others.
export PELMORA_GAME_CAPTION_START='Pelmora('
