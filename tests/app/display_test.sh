#!/usr/bin/env bash
# display_test.sh PROGRAM: the program as a user touches it, on a virtual X
# server with a window manager. Mouse and keyboard come from outside
# (xdotool); controls are found through the program's control map.
#  1. The continent list opens where it is clicked; a check box ticks; a
#     coordinate typed in and calculated gives a result.
#  2. With tool windows open, the end through the menu (Program, Exit, Yes)
#     ends the program with exit code 0 (under AddressSanitizer in
#     scripts/test), and the next start reopens them.
#  3. Three more starts and ends through the menu, with those tool windows
#     reopened each time, leave the saved window place as it was.
# Skips (exit 77) when xvfb-run is not installed.
set -u
prog=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/xdrive.sh"
xd_display 1280x1024x24 "$0" "$@"

xd_new_home
xd_write_ini ger
xd_start_wm

# 1. The first minute.
xd_start "$prog" "$home"
xd_wait_main
xd_click_control COMKONTQ
xd_wait "the continent list to open" xd_has POPUP '.'
xdotool key Escape
xd_wait "the continent list to close" xd_lacks POPUP '.'

before=$(xd_value BEREICHSGRENZEN)
xd_click_control BEREICHSGRENZEN
xd_wait "the check box to change" sh -c "[ \"\$(awk -F'\t' '\$1 == \"CONTROL\" && \$6 ~ /\\.BEREICHSGRENZEN\$/ { print \$8; exit }' '$XD_MAP')\" != '$before' ]"

# The start's set-up: ETRS89 / UTM with the zone taken from the easting on
# both sides, so the result is the point itself, written out in full.
xd_click_control KOORDQX
xdotool key ctrl+a
xdotool type --delay 20 "32500000"
xd_click_control KOORDQY
xdotool key ctrl+a
xdotool type --delay 20 "5700000"
xd_wait "the typed northing" xd_control_has KOORDQY '^5700000$'
xd_click_control BUTBERECHNEN
xd_wait "the calculated easting" xd_control_has KOORDZX '^32500000\.0+$'
xd_wait "the calculated northing" xd_control_has KOORDZY '^5700000\.0+$'
echo "result: $(xd_value KOORDZX) / $(xd_value KOORDZY)"

# 2. Tool windows open, then the end through the menu.
xd_click_control BUTSUMMULT
xd_wait "the constants window" xd_has WINDOW '^DLGSUMMULT$'
xd_click_control BUTAKTUELLEPARAMETER
xd_wait "the system-parameter window" xd_has WINDOW '^DLGAKTPAR$'
xd_end_by_menu
xd_wait_end
[ "$XD_RC" -eq 0 ] || xd_fail "the end through the menu gave exit code $XD_RC"
grep -q 'ERROR: AddressSanitizer' "$XD_LOG" && xd_fail "AddressSanitizer reported an error"
place=$(xd_ini_value "$home" Config Ansicht)
[ -n "$place" ] || xd_fail "no window place saved"
echo "saved place: $place"

# 3. Three starts and ends: the tool windows come back, the place stays.
for run in 1 2 3; do
  xd_start "$prog" "$home"
  xd_wait_main
  xd_wait "the reopened constants window" xd_has WINDOW '^DLGSUMMULT$'
  xd_wait "the reopened system-parameter window" xd_has WINDOW '^DLGAKTPAR$'
  xd_end_by_menu
  xd_wait_end
  [ "$XD_RC" -eq 0 ] || xd_fail "run $run: the end through the menu gave exit code $XD_RC"
  grep -q 'ERROR: AddressSanitizer' "$XD_LOG" && xd_fail "run $run: AddressSanitizer reported an error"
  now=$(xd_ini_value "$home" Config Ansicht)
  [ "$now" = "$place" ] || xd_fail "run $run: the saved place moved from $place to $now"
done

# 4. At 200% scaling the screen has 640 x 512 of the program's pixels: the
# restored window fits the screen.
XD_SCALE=2
xd_start "$prog" "$home" QT_SCALE_FACTOR=2
xd_wait_main
xd_wait "the shell on the screen at 200%" xd_inside WINDOW '^WINSHELL$' 0 0 640 512
echo "200%: shell at $(xd_rect WINDOW '^WINSHELL$')"
xd_end_by_menu
xd_wait_end
XD_SCALE=1
[ "$XD_RC" -eq 0 ] || xd_fail "the end at 200% gave exit code $XD_RC"
echo ok
