#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the editor with real X key events, as a mapper at the keyboard
# would: opens MAP, edits the first entity of the first group through the
# Fields grid, saves and quits. Run inside a virtual X display:
#   xvfb-run -a sh xvfb-keyboard-session.sh TAVIK MAP
set -u
tavik=$1
map=$2

"$tavik" "$map" &
pid=$!
win=$(xdotool search --sync --onlyvisible --name 'Tavik' | head -n 1)
xdotool windowfocus --sync "$win"
sleep 0.5
keys() {
    xdotool key --delay 80 "$@"
    sleep 0.3
}
# The tree has the focus on its first group: open it, take its first entity.
keys Right Down
# Into the entity pane, past its tab to the grid, down to the third row,
# and type its new value over the old one.
keys F6
keys Tab
keys Down Down
keys 4 5 0 Return
# A new field: its key, Return on to its value, Tab on to its comment.
keys Insert
keys underscore n o t e Return
keys k e y b o a r d space o n l y Tab
keys t y p e d Return
keys ctrl+s
sleep 0.5
# File, Exit: nothing is left unsaved, so nothing is asked.
keys alt+f x
n=0
while kill -0 "$pid" 2>/dev/null && [ $n -lt 50 ]; do
    sleep 0.2
    n=$((n + 1))
done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    echo "tavik did not quit" >&2
    exit 1
fi
wait "$pid"
