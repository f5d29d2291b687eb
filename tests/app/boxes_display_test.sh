#!/usr/bin/env bash
# boxes_display_test.sh PROGRAM: notices and boxes as a user sees them, on a
# virtual X server with a window manager (1600 x 1000, as a user's screen).
#  1. The first showing of a notice is whole: its client area is as high as
#     its picture (64 pixels), and no later showing differs; the window
#     manager offers no maximise for it.
#  2. The map services terms box (the "OpenStreetMap" button) opens wholly
#     on the screen at its whole size, its button row inside it, and its
#     "No" button closes it.
# Skips (exit 77) when xvfb-run is not installed.
set -u
prog=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/xdrive.sh"
xd_display 1600x1000x24 "$0" "$@"

xd_new_home
xd_write_ini eng
xd_start_wm
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
xd_start "$prog" "$home"
xd_wait_main

# The program's own X window of a title, visible.
window_of() { xdotool search --all --onlyvisible --pid "$XD_PID" --name "$1" 2>/dev/null | head -n 1; }
# "width height" of an X window's client area.
client_size() { xwininfo -id "$1" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }'; }

# 1. A northing without an easting: the error notice.
notice_size() {
  local id
  id=$(window_of '^Error -- ') || return 1
  [ -n "$id" ] || return 1
  client_size "$id"
}
calculate_without_easting() {
  xd_click_control KOORDQX
  xdotool key ctrl+a BackSpace
  xd_click_control KOORDQY
  xdotool key ctrl+a
  xdotool type --delay 20 "5700000"
  xd_click_control BUTBERECHNEN
  xd_wait "the error notice" xd_has WINDOW '^WAITBOX$'
}
calculate_without_easting
# The window manager frames the box just after it maps: the size it ends
# with is what the user sees.
sleep 2
read -r first_w first_h < <(notice_size) || xd_fail "no error notice on the screen"
echo "first notice: ${first_w}x${first_h}"
[ "$first_h" -ge 64 ] || xd_fail "the first notice is cut: ${first_w}x${first_h}, its picture is 64 high"
id=$(window_of '^Error -- ')
xprop -id "$id" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && xd_fail "the notice can be maximised"

# Closed with its close box (it hides), then shown again for the same text.
xdotool windowactivate --sync "$id" key alt+F4 2>/dev/null || xdotool key alt+F4
xd_wait "the notice to hide" xd_lacks WINDOW '^WAITBOX$'
calculate_without_easting
sleep 2
read -r again_w again_h < <(notice_size) || xd_fail "no error notice the second time"
echo "second notice: ${again_w}x${again_h}"
[ "$again_w $again_h" = "$first_w $first_h" ] ||
  xd_fail "the notice changed its size from ${first_w}x${first_h} to ${again_w}x${again_h}"

# 2. The terms box of the map services.
xd_click_control BUTMAPSERVICEOSM
xd_wait "the terms box" xd_has WINDOW '^TEXTBOXMB$'
sleep 2
read -r bx by bw bh < <(xd_rect WINDOW '^TEXTBOXMB$')
echo "terms box: $bx $by ${bw}x${bh}"
xd_inside WINDOW '^TEXTBOXMB$' 0 0 "$screen_w" "$screen_h" || xd_fail "the terms box is not wholly on the screen"
for n in 1 2 3 4 5 6; do
  xd_inside CONTROL "^TEXTBOXMB\\.BUT$n\$" "$bx" "$by" "$bw" "$bh" ||
    xd_fail "button $n of the terms box lies outside it: $(xd_rect CONTROL "^TEXTBOXMB\\.BUT$n\$")"
done
# The whole box: its client area is as large as the box asked for.
read -r tw th < <(client_size "$(window_of '^Map services$')")
read -r _ _ rw _ < <(xd_rect CONTROL '^TEXTBOXMB\.BUT6$')
[ $((rw * 6 + 50 + 20)) -le "$tw" ] || xd_fail "the terms box is narrower (${tw}) than its button row"
xd_click CONTROL '^TEXTBOXMB\.BUT2$'
xd_wait "the terms box to close" xd_lacks WINDOW '^TEXTBOXMB$'

grep -E 'Recursive repaint|Paint device returned engine == 0' "$XD_LOG" && xd_fail "Qt reported a painting fault"
xd_end_by_menu
xd_wait_end
[ "$XD_RC" -eq 0 ] || xd_fail "the end through the menu gave exit code $XD_RC"
echo ok
