#!/usr/bin/env bash
# boxes_display_test.sh PROGRAM: notices and boxes as a user sees them, on a
# virtual X server with a window manager (1600 x 1000, as a user's screen).
#  1. The first showing of a notice is whole: its client area is as high as
#     its picture (64 pixels), and no later showing differs; the window
#     manager offers no maximise for it.
#  2. The map services terms box (the "OpenStreetMap" button) opens wholly
#     on the screen at its whole size, its button row inside it, and its
#     "No" button closes it.
#  3. Message boxes lie wholly on the screen, frame included, at their whole
#     size (every button inside the client area), at 100% and at 200%: the
#     exit question, owned by the main window, and the notice of a start
#     that cannot make its data folder, shown before any other window.
#     In English and German, the questions of the default settings, of the
#     fractal window and of the exit show their whole text (no word split,
#     no scroll bar) under their whole title.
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
# box_frame TITLE: "x y w h" of the frame and "x y w h" of the client area
# of the program's visible window of the title, in screen pixels, once the
# window manager has framed it.
box_frame() {
  local id edges
  id=$(window_of "$1")
  [ -n "$id" ] || return 1
  edges=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$edges" ] || return 1
  xwininfo -id "$id" 2>/dev/null | awk -v e="$edges" '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width/ { w = $NF } /^ *Height/ { h = $NF }
    END { if (w == "" || split(e, f, ",") != 4) exit 1
          print x - f[1], y - f[3], w + f[1] + f[2], h + f[3] + f[4], x, y, w, h }'
}
box_framed() { box_frame "$1" >/dev/null; }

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
# The notice keeps clear of the main window's menu bar, and a menu opens
# while it stands.
read -r nx ny nw nh _ < <(box_frame '^Error -- ') || xd_fail "the notice has no frame"
echo "notice frame: $nx $ny ${nw}x${nh}"
# Near the screen's top-left corner, its title bar on the screen.
[ "$nx" -ge 0 ] && [ "$ny" -ge 0 ] && [ "$nx" -le 40 ] ||
  xd_fail "the notice does not stand at the screen's top-left corner: frame $nx $ny"
awk -F'\t' -v X="$nx" -v Y="$ny" -v W="$nw" -v H="$nh" '
  $1 == "MENU" && $2 < X + W && X < $2 + $4 && $3 < Y + H && Y < $3 + $5 { print "covered: " $0; bad = 1 }
  END { exit bad }' "$XD_MAP" || xd_fail "the notice covers the menu bar"
xd_click MENU '^(Programm|Program)$'
xd_wait "the Program menu to open over the notice's time" xd_has MENUITEM '^(Beenden|Exit)'
xdotool key Escape
xd_wait "the Program menu to close" xd_lacks MENUITEM '^(Beenden|Exit)'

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

# 3. Message boxes, frame and all, on the screen.
# check_box WHAT TITLE: the box is framed, its frame lies wholly on the
# screen, and the buttons of the control map (the box's, while it is
# modal) lie inside its client area.
check_box() {
  local what=$1 title=$2 s=${XD_SCALE:-1} fx fy fw fh cx cy cw ch
  xd_wait "the $what framed" box_framed "$title"
  sleep 2  # the program may place the box again once it knows the frame
  read -r fx fy fw fh cx cy cw ch < <(box_frame "$title") || xd_fail "the $what went away"
  echo "$what at ${s}00%: frame $fx $fy ${fw}x${fh}, client $cx $cy ${cw}x${ch}"
  [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le "$screen_w" ] && [ $((fy + fh)) -le "$screen_h" ] ||
    xd_fail "the $what at ${s}00% is not wholly on the screen: frame $fx $fy ${fw}x${fh}"
  xd_wait "the buttons of the $what" xd_has BUTTON '.'
  awk -F'\t' -v s="$s" -v X="$cx" -v Y="$cy" -v W="$cw" -v H="$ch" '
    $1 == "BUTTON" { n++; if ($2 * s < X || $3 * s < Y || ($2 + $4) * s > X + W || ($3 + $5) * s > Y + H) {
                       print "cut: " $0; bad = 1 } }
    END { exit bad || !n }' "$XD_MAP" || xd_fail "the $what at ${s}00% does not show all of its buttons"
}

# The width in screen pixels that the window manager's title font
# (openbox: sans, bold, 8 points) gives a title.
title_width() {
  convert -density 96 -font DejaVu-Sans-Bold -pointsize 8 label:"$1" -format '%w' info: 2>/dev/null || echo 0
}
# check_whole WHAT TITLE: the box shows its whole text, and is wide enough
# for its whole title beside the window manager's icon and close button.
check_whole() {
  local what=$1 title=$2 s=${XD_SCALE:-1} state need fw
  xd_wait "the text of the $what" xd_has BOXTEXT '.'
  state=$(awk -F'\t' '$1 == "BOXTEXT" { print $6; exit }' "$XD_MAP")
  [ "$state" = whole ] || xd_fail "the $what at ${s}00% in $language does not show its whole text: $state"
  read -r _ _ fw _ _ _ _ _ < <(box_frame "$title")
  need=$(( $(title_width "$3") + 60 ))
  echo "$what at ${s}00% in $language: text $state, frame ${fw} wide, the title needs $need"
  [ "$fw" -ge "$need" ] || xd_fail "the $what at ${s}00% in $language is too narrow for its title: $fw < $need"
}

# scroll_to_end: turns the mouse wheel over the main window's vertical
# scroll bar until its form has scrolled to the end (at 200% the screen
# shows only part of it), as a user reaching for the lowest buttons does.
scroll_to_end() {
  local s=${XD_SCALE:-1} sx sy sw sh n
  read -r sx sy sw sh < <(xd_rect WINDOW '^WINSHELL$')
  for n in 1 2 3 4 5 6 7 8; do
    xd_click_at $(((sx + sw - 9) * s)) $(((sy + sh / 2) * s)) 5
  done
  sleep 0.5
}

for scale in 1 2; do
  for language in eng ger; do
    XD_SCALE=$scale
    # The first start (English, 100%) still runs.
    if [ "$scale" != 1 ] || [ "$language" != eng ]; then
      xd_write_ini "$language"
      xd_start "$prog" "$home" QT_SCALE_FACTOR=$scale
      xd_wait_main
    fi
    [ "$scale" = 2 ] && scroll_to_end
    xd_click_control BUTSTANDARD
    check_box "default settings question" '^PLANOVEXpro$'
    check_whole "default settings question" '^PLANOVEXpro$' PLANOVEXpro
    xd_click_box_button '^(Nein|No)$'
    xd_click_control BUTFRAKTAL
    check_box "fractal question" '^PLANOVEXpro$'
    check_whole "fractal question" '^PLANOVEXpro$' PLANOVEXpro
    xd_click_box_button '^(Nein|No)$'
    xd_menu '^(Programm|Program)$' '^(Beenden|Exit)'
    check_box "exit question" '^PLANOVEXpro$'
    check_whole "exit question" '^PLANOVEXpro$' PLANOVEXpro
    xd_click BUTTON '^(Ja|Yes)$'
    xd_wait_end
    [ "$XD_RC" -eq 0 ] || xd_fail "the end through the menu at ${scale}00% in $language gave exit code $XD_RC"
  done

  # A home whose data folder cannot be made: the notice comes first.
  broken=$home/broken-$scale
  mkdir -p "$broken/.local"
  : >"$broken/.local/share"
  XD_SCALE=$scale
  xd_start "$prog" "$broken" QT_SCALE_FACTOR=$scale
  check_box "start notice" '^PLANOVEXpro$'
  xd_click BUTTON '^OK$'
  xd_wait_end
  XD_SCALE=1
done
echo ok
