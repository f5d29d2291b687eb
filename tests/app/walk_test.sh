#!/usr/bin/env bash
# walk_test.sh PROGRAM LANGUAGE: a user's session, not a single click. On a
# virtual X server with a window manager, mouse and keyboard from outside
# (xdotool), in the language given ("eng" or "ger"):
#  1. Fixed sequences: drop-down lists, the settings dialog and its save and
#     load file dialogs, the exit question, the colour dialog, each opened
#     and left with Escape. After every step a control in each of the main
#     window's four group frames must still answer, and the main window must
#     have no native child window (a native frame would lie over the
#     controls inside it and take their clicks).
#  2. Every tool window opened and closed with its own button five times:
#     it reopens where it was closed, at the same size, wholly on the
#     screen, and its saved place stays the same.
#  3. A seeded random walk over lists, menus, dialogs and tool windows
#     (PVX_WALK_STEPS steps, default 40; PVX_WALK_SEED, default 1) with the
#     same checks after every step.
# Skips (exit 77) when xvfb-run is not installed.
set -u
prog=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/xdrive.sh"
xd_display 1600x1000x24 "$0" "$@"
XD_TIMEOUT=${XD_TIMEOUT:-120}
steps=${PVX_WALK_STEPS:-40}
RANDOM=${PVX_WALK_SEED:-1}

xd_new_home
xd_start_wm
read -r screen_w screen_h < <(xdotool getdisplaygeometry)

step="start"
# A failure leaves a screenshot where PVX_WALK_SHOT names it.
XD_SHOT=${PVX_WALK_SHOT:-}
fail() { xd_fail "[$lang, $step] $*"; }

# The main window's own X window and the count of native windows inside it.
shell_id() { xdotool search --all --onlyvisible --pid "$XD_PID" --name '^PLANOVEX' 2>/dev/null | head -n 1; }
native_children() {
  local id
  id=$(shell_id)
  [ -n "$id" ] || { echo "?"; return; }
  xwininfo -tree -id "$id" 2>/dev/null | grep -cE '^ +0x'
}

# class.NAME of a control, exactly.
has_control() { xd_has CONTROL "^$1\\.$2\$"; }
click_in() {
  xd_wait "control $1.$2" has_control "$1" "$2"
  xd_reveal "$1.$2"
  xd_click CONTROL "^$1\\.$2\$"
}

# A click on the box of a check box, as a user aims at it.
click_box() {
  local x y w h
  xd_wait "control $1" xd_control_has "$1" ''
  read -r x y w h < <(xd_rect CONTROL "\\.$1\$")
  xd_click_at $((x + 6)) $((y + h / 2))
}

# The pixels of a screen rectangle "x y w h" as a file.
grab() { import -window root -crop "$3x$4+$1+$2" "$5" 2>/dev/null; }
changed_pixels() { compare -metric AE "$1" "$2" /dev/null 2>&1 | cut -d' ' -f1; }

# A control in each group frame answers:
#  1 and 2 (source and target): the continent list opens and closes;
#  3 (options): the area-limits check box ticks and unticks;
#  4 (buttons): a button shows itself pressed under the mouse (the mouse is
#    let go beside it, so nothing is run).
check_group() {
  case $1 in
  1 | 2)
    local combo=COMKONTQ
    [ "$1" = 2 ] && combo=COMKONTZ
    xd_click_control $combo
    xd_poll 20 xd_has POPUP '.' || fail "group $1: the list $combo does not open"
    xdotool key Escape
    xd_wait "the list $combo to close" xd_lacks POPUP '.'
    ;;
  3)
    local before after
    before=$(xd_value BEREICHSGRENZEN)
    click_box BEREICHSGRENZEN
    xd_poll 20 sh -c "[ \"\$(awk -F'\t' '\$1 == \"CONTROL\" && \$6 ~ /\\.BEREICHSGRENZEN\$/ { print \$8; exit }' '$XD_MAP')\" != '$before' ]" ||
      fail "group 3: the check box does not tick"
    click_box BEREICHSGRENZEN
    xd_wait "the check box back" sh -c "[ \"\$(awk -F'\t' '\$1 == \"CONTROL\" && \$6 ~ /\\.BEREICHSGRENZEN\$/ { print \$8; exit }' '$XD_MAP')\" = '$before' ]"
    ;;
  4)
    local r x y w h
    r=$(xd_rect CONTROL '\.BUTNTV2$')
    read -r x y w h <<<"$r"
    xd_move $((x + w / 2)) $((y + h / 2))
    sleep 0.3
    grab "$x" "$y" "$w" "$h" "$home/up.png"
    xdotool mousedown 1
    # A loaded machine may paint the pressed face late: look again for a
    # few seconds before calling it missing.
    local n try
    for try in 1 2 3 4 5 6 7 8 9 10; do
      sleep 0.4
      grab "$x" "$y" "$w" "$h" "$home/down.png"
      n=$(changed_pixels "$home/up.png" "$home/down.png")
      [ "${n:-0}" -gt 20 ] 2>/dev/null && break
    done
    xd_move $((x + w / 2)) $((y + h + 60))
    sleep 0.2
    xdotool mouseup 1
    [ "${n:-0}" -gt 20 ] 2>/dev/null || fail "group 4: the button shows no press (${n:-?} pixels changed)"
    ;;
  esac
}

check_native() {
  local n
  n=$(native_children)
  [ "$n" = 0 ] || fail "the main window has $n native child windows"
}

check_all() {
  check_native
  local g
  for g in 1 2 3 4; do check_group $g; done
  check_native
}

# Escape until only the main window (and its tool windows) are left.
leave() {
  local i
  for i in 1 2 3 4; do
    xd_lacks WINDOW '^(DLG|STANDARD|TEXTBOX)' && xd_lacks BUTTON '.' && xd_lacks POPUP '.' && return 0
    xdotool key Escape
    sleep 0.5
  done
}

windows() { awk -F'\t' '$1 == "WINDOW" { print $6 }' "$XD_MAP" | sort; }

# Each step: a description and what it does; all end where they began.
step_list() {
  check_native
  step="list $1"
  xd_click_control "$1"
  xd_poll 20 xd_has POPUP '.' || fail "the list $1 does not open"
  xdotool key Escape
  xd_wait "the list to close" xd_lacks POPUP '.'
}
step_settings() {  # "" | BUTKONFSICHERN | BUTKONFLADEN
  step="settings ${1:-dialog}"
  xd_click_control BUTKONFIGURATION
  xd_wait "the settings dialog" xd_has WINDOW '^DLGKONFIG$'
  if [ -n "${1:-}" ]; then
    click_in DLGKONFIG "$1"
    xd_wait "the file dialog" xd_has BUTTON '^(Cancel|&Cancel|Abbrechen|&Abbrechen)$'
    xdotool key Escape
    xd_wait "the file dialog to close" xd_lacks BUTTON '^(Cancel|&Cancel|Abbrechen|&Abbrechen)$'
  fi
  xdotool key Escape
  xd_wait "the settings dialog to close" xd_lacks WINDOW '^DLGKONFIG$'
}
step_exit_question() {
  step="exit question"
  xd_menu '^(Programm|Program)$' '^(Beenden|Exit)'
  xd_wait "the exit question" xd_has BUTTON '^(&?Ja|&?Yes)$'
  xdotool key Escape
  xd_wait "the exit question to close" xd_lacks BUTTON '^(&?Ja|&?Yes)$'
}
step_colours() {
  step="colour dialog"
  xd_menu '^(Programm|Program)$' '^(Farben|Colours)'
  xd_wait "the colours window" xd_has WINDOW '^DLGFARBEN$'
  click_in DLGFARBEN FARBFELD1
  xd_wait "the colour dialog" xd_has BUTTON '.'
  xdotool key Escape
  xd_wait "the colour dialog to close" xd_lacks BUTTON '.'
  xdotool key Escape
  xd_poll 10 xd_lacks WINDOW '^DLGFARBEN$' || leave
  xd_wait "the colours window to close" xd_lacks WINDOW '^DLGFARBEN$'
}
step_menu() {
  step="menu $1"
  xd_wait "the menu bar" xd_has MENU "$1"
  xd_click MENU "$1"
  xd_poll 20 xd_has MENUITEM '.' || fail "the menu $1 does not open"
  xdotool key Escape
  sleep 0.3
  xd_has MENUITEM '.' && xdotool key Escape
  xd_wait "the menu to close" xd_lacks MENUITEM '.'
}

# Tool windows: the main window's button, the window's class, its
# planovex.ini section.
tools=(
  "BUTSUMMULT DLGSUMMULT SumMultFenster"
  "BUTAKTUELLEPARAMETER DLGAKTPAR AktuellParamFenster"
  "BUTEXTRAPARAMETER DLGEXTRAPAR ExtraParamFenster"
  "BUTGPS DLGGPS GpsFenster"
  "BUTUSERELLIPSOID DLGELLIPSOID EllipsoidFenster"
  "BUTUSERKOORDSYSTEM DLGKOORDSYS KoordSysFenster"
  "BUTUSERBEZUGSSYSTEM DLGBEZUGSYS BezSysFenster"
  "BUTNTV2 DLGNTV2 Ntv2Fenster"
)
tool_open() {
  step="open $2"
  xd_click_control "$1"
  xd_wait "the window $2" xd_has WINDOW "^$2\$"
  xd_wait "the window $2 to settle" xd_settled "$2"
}
# On a heavily loaded machine a click on a freshly opened window was, very
# rarely, not taken (twice in some hundred closes, never reproduced with
# the window's state captured). A user clicks again: so does the walk, once,
# and says so; a window that takes neither click fails.
lost_clicks=0
# What a lost click met: where the map and the X server have the window and
# its button, what lies under the pointer, and whether the program is busy.
describe_lost_click() {
  local where
  echo "  map: $(xd_line WINDOW "^$1\$" | tr '\t' ' ')"
  echo "  map: $(xd_line CONTROL "^$1\.BUTBEENDEN\$" | tr '\t' ' ')"
  echo "  X frame: $(xd_x_frame "$1" || echo '?')"
  where=$(xdotool getmouselocation --shell 2>/dev/null | tr '\n' ' ')
  echo "  pointer: $where"
  local id
  id=$(sed -n 's/.*WINDOW=\([0-9]*\).*/\1/p' <<<"$where")
  [ -n "$id" ] && echo "  under the pointer: $(xwininfo -id "$id" 2>/dev/null | sed -n 's/^xwininfo: //p')"
  local top
  for top in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*# //' | tr ',' '\n' | tail -n 3 | tac); do
    echo "  stacked: $(xprop -id "$top" _NET_WM_NAME 2>/dev/null | sed -n 's/.*= //p')"
  done
  echo "  program: $(ps -o stat=,pcpu=,etime= -p "$XD_PID" 2>/dev/null)"
  [ -n "${XD_SHOT:-}" ] && import -window root "${XD_SHOT%.png}-lost$lost_clicks.png" 2>/dev/null
  return 0
}
tool_close() {
  step="close $1"
  click_in "$1" BUTBEENDEN
  if ! xd_poll 30 xd_lacks WINDOW "^$1\$"; then
    lost_clicks=$((lost_clicks + 1))
    echo "$lang: the close click on $1 was not taken in 30 s; clicking again"
    describe_lost_click "$1"
    [ "$lost_clicks" -le 2 ] || fail "a third click was not taken"
    # A click taken late has closed the window by now.
    xd_has CONTROL "^$1\.BUTBEENDEN\$" && click_in "$1" BUTBEENDEN
  fi
  xd_wait "the window $1 to close" xd_lacks WINDOW "^$1\$"
}
on_screen() {
  xd_inside WINDOW "^$1\$" 0 0 "$screen_w" "$screen_h"
}

walk_language() {
  lang=$1
  rm -rf "$home/.local"
  mkdir -p "$user"
  xd_write_ini "$lang"
  xd_start "$prog" "$home"
  xd_wait_main
  step="start"
  check_all

  # 1. Fixed sequences, each followed by the whole check.
  local s
  [ -n "${PVX_WALK_ONLY_TOOLS:-}" ] || for s in "step_list COMKONTQ" "step_settings" "step_list COMKONTQ" "step_exit_question" \
    "step_settings BUTKONFSICHERN" "step_colours" "step_settings BUTKONFLADEN" "step_list COMLANDZ" \
    "step_menu ^(Fenster|Window)\$" "step_exit_question" "step_settings"; do
    $s
    check_all
  done

  # 2. Tool windows over five open-close cycles.
  local t button class section first place rect cycle
  for t in "${tools[@]}"; do
    read -r button class section <<<"$t"
    first= place=
    for cycle in 1 2 3 4 5; do
      tool_open "$button" "$class"
      on_screen "$class" || fail "$class lies off the screen: $(xd_rect WINDOW "^$class\$")"
      rect=$(xd_rect WINDOW "^$class\$")
      [ -z "$first" ] && first=$rect
      [ "$rect" = "$first" ] || fail "$class reopened at $rect, first at $first (cycle $cycle)"
      tool_close "$class"
      local saved
      saved=$(xd_ini_value "$home" "$section" Ansicht)
      [ -n "$saved" ] || fail "$class saved no place"
      echo "$lang: $class cycle $cycle at $rect, saved $saved"
      [ -z "$place" ] && place=$saved
      [ "$saved" = "$place" ] || fail "$class saved $saved, first $place (cycle $cycle)"
    done
    echo "$lang: $class at $first, saved $place"
    check_all
  done

  # 3. The random walk.
  local i kind n
  for ((i = 1; i <= steps; i++)); do
    kind=$((RANDOM % 6))
    case $kind in
    0)
      local lists=(COMKONTQ COMLANDQ COMEINHQ COMKONTZ COMLANDZ COMSTRZ)
      step_list "${lists[RANDOM % ${#lists[@]}]}"
      ;;
    1)
      read -r button class section <<<"${tools[RANDOM % ${#tools[@]}]}"
      tool_open "$button" "$class"
      on_screen "$class" || fail "$class lies off the screen"
      tool_close "$class"
      ;;
    2)
      local menus=('^(Programm|Program)$' '^(Bearbeiten|Edit)$' '^(Fenster|Window)$' '^(Hilfe|Help)$')
      step_menu "${menus[RANDOM % ${#menus[@]}]}"
      ;;
    3)
      local which=("" BUTKONFSICHERN BUTKONFLADEN)
      step_settings "${which[RANDOM % 3]}"
      ;;
    4) step_exit_question ;;
    5) step_colours ;;
    esac
    step="walk step $i"
    check_native
    check_group $((i % 4 + 1))
  done
  echo "$lang: $steps random steps"

  xd_end_by_menu
  xd_wait_end
  [ "$XD_RC" -eq 0 ] || fail "the end through the menu gave exit code $XD_RC"
  grep -q 'ERROR: AddressSanitizer' "$XD_LOG" && fail "AddressSanitizer reported an error"
  grep -E 'Recursive repaint|Paint device returned engine == 0' "$XD_LOG" && fail "Qt reported a painting fault"
  return 0
}

walk_language "${2:-eng}"
echo ok
