#!/usr/bin/env bash
# display_test.sh PROGRAM: the program as a user touches it, on a virtual X
# server with a window manager. Mouse and keyboard come from outside
# (xdotool); controls are found through the program's control map.
#  1. The continent list opens where it is clicked; a check box ticks; a
#     coordinate typed in and calculated gives a result.
#  2. With tool windows open, the end through the menu (Program, Exit, Yes)
#     ends the program with exit code 0 (under AddressSanitizer in
#     scripts/test), and the next start reopens them.
#     The tool windows stay above the main window: the window manager is
#     told they belong to it, and a click into the main window leaves every
#     one of them above it.
#  3. Three more starts and ends through the menu, with those tool windows
#     reopened each time, leave the saved window place as it was.
#  4. At 200%, the shell fits the screen, and the parameter windows that lay
#     out their own controls open with their close button inside them (after
#     scrolling, where the screen is too low for the window), several times
#     in two starts, and close by it.
# Skips (exit 77) when xvfb-run is not installed.
set -u
prog=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/xdrive.sh"
xd_display 1280x1024x24 "$0" "$@"

xd_new_home
xd_write_ini ger
xd_start_wm

# transient_for CLASS OWNER: the window manager is told that the window
# belongs to the owner's window (WM_TRANSIENT_FOR).
transient_for() {
  local id owner
  id=$(xd_x_id "$1") && owner=$(xd_x_id "$2") || return 1
  xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -qi "window id # $(printf '0x%x' "$owner")\$"
}
# stacked_above CLASS OTHER: the window lies above the other in the window
# manager's stacking order (bottom first).
stacked_above() {
  local id other
  id=$(xd_x_id "$1") && other=$(xd_x_id "$2") || return 1
  xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*# *//' | tr ',' '\n' | tr -d ' ' |
    awk -v a="$(printf '0x%x' "$id")" -v b="$(printf '0x%x' "$other")" \
      'tolower($0) == a { pa = NR } tolower($0) == b { pb = NR } END { exit !(pa && pb && pa > pb) }'
}
# open_by_menu ITEM DIALOG: opens a tool window through the Window menu;
# on a loaded machine a click on the item may be lost while the menu
# closes: the item is chosen again, three times at most.
open_by_menu() {
  local try
  for try in 1 2 3; do
    xd_menu '^Fenster$' "^$1"
    xd_poll 30 xd_has CONTROL "^$2\\.BUTBEENDEN\$" && return 0
  done
  xd_fail "the Window menu did not open $2"
}
# help_viewer: the X window of the program's help viewer (its title is the
# page's).
help_viewer() {
  xdotool search --all --onlyvisible --pid "$XD_PID" --name '^PLANOVEXpro Hilfe$' 2>/dev/null | head -n 1 | grep .
}
# help_frame: "x y w h" of the help viewer's frame once the window manager
# has framed it.
help_frame() {
  local id
  id=$(help_viewer) || return 1
  xd_frame_of "$id"
}
help_framed() { help_frame >/dev/null; }
# uncovered NAME...: the first of the main window's controls that no other
# window of the program covers.
uncovered() {
  local name
  for name in "$@"; do
    awk -F'\t' -v n="$name" '
      $1 == "WINDOW" && $6 != "WINSHELL" { wx[++k] = $2; wy[k] = $3; ww[k] = $4; wh[k] = $5 }
      $1 == "CONTROL" && $6 ~ ("^DTAKOORDTRANS\\." n "$") { x = $2; y = $3; w = $4; h = $5; found = 1 }
      END {
        if (!found) exit 1
        for (i = 1; i <= k; i++)
          if (x < wx[i] + ww[i] && wx[i] < x + w && y < wy[i] + wh[i] && wy[i] < y + h) exit 1
      }' "$XD_MAP" && { echo "$name"; return 0; }
  done
  return 1
}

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
# The two cover the main window's lower buttons now: the third through the
# Window menu.
xd_menu '^Fenster$' '^Zusatzwerte'
xd_wait "the extra values window" xd_has WINDOW '^DLGEXTRAPAR$'
tools="DLGSUMMULT DLGAKTPAR DLGEXTRAPAR"
for tool in $tools; do
  xd_wait "$tool to belong to the main window" transient_for "$tool" WINSHELL
  xd_wait "$tool above the main window" stacked_above "$tool" WINSHELL
done
spot=$(uncovered TEXTGRUPPE1 TEXTGRUPPE2 TEXT20 TEXT21 TEXT8 TEXT9 TEXT10) ||
  xd_fail "the tool windows cover every free spot of the main window"
xd_click CONTROL "^DTAKOORDTRANS\\.$spot\$"
sleep 1
for tool in $tools; do
  stacked_above "$tool" WINSHELL || xd_fail "a click into the main window put it above $tool"
done
# The extra values window goes again, so the next starts reopen two.
xd_menu '^Fenster$' '^Zusatzwerte'
xd_wait "the extra values window to close" xd_lacks WINDOW '^DLGEXTRAPAR$'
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
# restored window fits the screen. The parameter windows that lay out their
# own controls open with their close button inside them, opened three times
# each in two starts (the window manager frames them at its own moment).
XD_SCALE=2
for run in 1 2; do
  xd_start "$prog" "$home" QT_SCALE_FACTOR=2
  xd_wait_main
  xd_wait "the shell on the screen at 200%" xd_inside WINDOW '^WINSHELL$' 0 0 640 512
  echo "200%: shell at $(xd_rect WINDOW '^WINSHELL$')"
  # The help viewer's frame lies on the screen, so its text wraps inside it
  # and its frame's buttons can be reached.
  if [ "$run" -eq 1 ]; then
    xd_menu '^Hilfe$' '^Inhalt'
    xd_wait "the help viewer to be framed" help_framed
    read -r hx hy hw hh < <(help_frame)
    read -r sw sh < <(xdotool getdisplaygeometry)
    [ "$hx" -ge 0 ] && [ "$hy" -ge 0 ] && [ $((hx + hw)) -le "$sw" ] && [ $((hy + hh)) -le "$sh" ] ||
      xd_fail "the help viewer's frame $hx $hy $hw $hh does not fit the screen of $sw x $sh at 200%"
    xdotool windowclose "$(help_viewer)"
  fi
  # Through the Window menu: the tool windows that the start reopened may
  # cover the main window's buttons. One that the start reopened is closed
  # first.
  for pair in Zusatzwerte:DLGEXTRAPAR Systemparameter:DLGAKTPAR NTv2:DLGNTV2; do
    item=${pair%%:*} dialog=${pair#*:}
    for opening in 0 1 2 3; do
      if [ "$opening" -gt 0 ]; then
        open_by_menu "$item" "$dialog"
      elif xd_lacks WINDOW "^$dialog\$"; then
        continue
      fi
      xd_wait "$dialog at 200%" xd_has CONTROL "^$dialog\\.BUTBEENDEN\$"
      xd_wait "$dialog to settle at 200%" xd_settled "$dialog"
      # A window higher than the screen scrolls its form: the user scrolls
      # down to the button.
      xd_reveal "$dialog.BUTBEENDEN"
      read -r wx wy ww wh < <(xd_rect WINDOW "^$dialog\$")
      xd_inside CONTROL "^$dialog\\.BUTBEENDEN\$" "$wx" "$wy" "$ww" "$wh" ||
        xd_fail "run $run, opening $opening: the close button of $dialog lies outside it:" \
          "$(xd_rect CONTROL "^$dialog\\.BUTBEENDEN\$") in $wx $wy $ww $wh"
      xd_click CONTROL "^$dialog\\.BUTBEENDEN\$"
      xd_wait "$dialog to close by its button" xd_lacks WINDOW "^$dialog\$"
    done
  done
  xd_end_by_menu
  xd_wait_end
  [ "$XD_RC" -eq 0 ] || xd_fail "the end at 200% gave exit code $XD_RC"
done
XD_SCALE=1
echo ok
