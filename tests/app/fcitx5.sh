# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced: fcitx5's settings as a player of Chewing has them, in
# $XDG_CONFIG_HOME: Chewing the one input method after the keyboard, active
# in every field from the start.
write_fcitx5_profile() {
    mkdir -p "$XDG_CONFIG_HOME/fcitx5"
    cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'END'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=chewing

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=chewing
Layout=

[GroupOrder]
0=Default
END
    cat >"$XDG_CONFIG_HOME/fcitx5/config" <<'END'
[Behavior]
ActiveByDefault=True
ShareInputState=All
END
}

# Whether a field of the game has fcitx5's focus: fcitx5 then takes its
# keys (before, the first keys reach the field as they are). Through Qt's
# fcitx5 frontend the input context bears the program's name; through a
# Wayland compositor's input method protocol the window's application id
# (KWin 6) or nothing (KWin 5).
fcitx5_has_the_field() {
    gdbus call --session --dest org.fcitx.Fcitx5 --object-path /controller \
        --method org.fcitx.Fcitx.Controller1.DebugInfo 2>/dev/null \
        | grep -Eq 'program:(pelmora|org\.pelmora\.Pelmora)? frontend:[a-z0-9_]+ cap:[0-9a-f]+ focus:1'
}
