#!/usr/bin/env bash
# filerun_display_test.sh PROGRAM: a file run as the user sees it, on a
# virtual X server with a window manager, started and cancelled with the
# mouse on the calculate button:
#  1. a run to its end: its end notice is the topmost window afterwards;
#  2. a long run cancelled while it shows its progress: the end notice
#     (an error) is on top, and the status text (the target decimals
#     pattern) is back in place of the progress text;
#  3. the main window's frame is where it was before the two runs.
# Skips (exit 77) when xvfb-run is not installed.
set -u
prog=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/xdrive.sh"
xd_display 1600x1000x24 "$0" "$@"

xd_new_home
src=$home/points.txt
tgt=$home/points.out
# The start's set-up: ETRS89 / UTM with the zone taken from the easting on
# both sides; the source and target file from the last session (file mode).
xd_write_ini ger
printf 'DateiNachfrage=F\r\n[ProgrammFen]\r\nParaDateiQ=%s\r\nParaDateiZ=%s\r\n' "$src" "$tgt" >>"$user/planovex.ini"
# points N: a source of N points.
points() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "%d %d\r\n", 32500000 + i % 1000, 5700000 + i % 997 }' >"$src"
}
xd_start_wm

# The window that the window manager keeps on top of all others.
topmost_title() {
  local id
  id=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' '\n' | tail -n 1 | tr -d ' ')
  [ -n "$id" ] || return 1
  xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/.*= "\(.*\)"$/\1/p'
}
top_is() { topmost_title | grep -Eq "$1"; }
# The frame of the shell window as the window manager has it: x y w h.
shell_frame() {
  local id
  id=$(xdotool search --onlyvisible --name '^PLANOVEXpro' | head -n 1)
  [ -n "$id" ] || return 1
  xwininfo -frame -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x, y, w, h }'
}
text6() { xd_value TEXT6; }

points 1000
xd_start "$prog" "$home"
xd_wait_main
xd_wait "file mode" sh -c "[ -n \"\$(awk -F'\t' '\$1 == \"CONTROL\" && \$6 ~ /\\.TEXT6\$/ { print \$8; exit }' '$XD_MAP')\" ]"
pattern=$(text6)
sleep 1
frame_before=$(shell_frame)
echo "frame before: $frame_before; status text: '$pattern'"

# 1. A run to its end.
xd_click_control BUTBERECHNEN
xd_wait "the success notice" xd_has WINDOW '^WAITBOX$'
xd_wait "the run to end" sh -c "[ -s '$tgt' ]"
xd_wait "the end notice on top" top_is '^(Erfolg|Success)'
echo "after run 1, on top: $(topmost_title)"
[ "$(wc -l <"$tgt")" -eq 1000 ] || xd_fail "the target holds $(wc -l <"$tgt") lines, not 1000"

# 2. A long run, cancelled with the same button while it shows progress.
points 2000000
# On a loaded machine the click may come too late for a run that ends on its
# own: a run that reached its end is no cancel, and the next one is tried.
cancelled=
for try in 1 2 3; do
  xd_wait "the calculate button" xd_control_has BUTBERECHNEN ''
  sleep 1
  xd_click_control BUTBERECHNEN
  # The record loop runs (and the button cancels) once the count passes the
  # first records; the set-up before it takes no clicks. The click comes
  # well into the run, after 100,000 lines, when the other cores work too.
  xd_wait "the progress text" sh -c "awk -F'\t' '\$1 == \"CONTROL\" && \$6 ~ /\\.TEXT6\$/ { print \$8; exit }' '$XD_MAP' | grep -Eq ': [0-9]{6,}'"
  echo "progress: '$(text6)'"
  xd_click CONTROL '\.BUTBERECHNEN$'
  if xd_poll 90 top_is '^(Fehler|Error)'; then
    cancelled=1
    break
  fi
  echo "try $try: the run ended before the click was taken; on top: $(topmost_title)"
  for wait in $(seq 1 30); do top_is '^(Erfolg|Success)' || break; sleep 1; done
done
[ -n "$cancelled" ] || xd_fail "no click on the calculate button cancelled a long run in three tries"
echo "after run 2, on top: $(topmost_title)"
xd_wait "the status text back" sh -c "[ \"\$(awk -F'\t' '\$1 == \"CONTROL\" && \$6 ~ /\\.TEXT6\$/ { print \$8; exit }' '$XD_MAP')\" = '$pattern' ]"
grep -q 'abgebrochen\|cancelled' "$user/protocol.log" 2>/dev/null || grep -rq 'abgebrochen\|cancelled' "$home" --include=protocol.log ||
  xd_fail "the protocol does not tell of the cancel"

# 3. The frame stayed where it was. The close box that a run disables and
# enables again must not re-create or move the window.
sleep 1
frame_after=$(shell_frame)
echo "frame after: $frame_after"
[ "$frame_after" = "$frame_before" ] || xd_fail "the main window's frame moved from $frame_before to $frame_after"

xd_end_by_menu
xd_wait_end
[ "$XD_RC" -eq 0 ] || xd_fail "the end through the menu gave exit code $XD_RC"
grep -q 'ERROR: AddressSanitizer' "$XD_LOG" && xd_fail "AddressSanitizer reported an error"
echo ok
