# Sourced by tests/app/display_test.sh and scripts/screenshots: drives the
# program on a virtual X server with a window manager, through the mouse
# and keyboard (xdotool), finding controls through the program's control
# map (PVX_CONTROL_MAP, platform/controlmap.h).
#
# Every wait polls until its condition holds or a generous time has passed,
# so a loaded machine only makes the run slower.

# How long a wait may take, in seconds.
XD_TIMEOUT=${XD_TIMEOUT:-180}

xd_fail() {
  echo "FAIL: $*"
  # XD_SHOT names a file for a picture of the screen at the failure.
  [ -n "${XD_SHOT:-}" ] && import -window root "$XD_SHOT" 2>/dev/null
  if [ -n "${XD_LOG:-}" ] && [ -f "$XD_LOG" ]; then
    echo "--- program output"
    tail -n 60 "$XD_LOG"
  fi
  if [ -n "${XD_MAP:-}" ] && [ -f "$XD_MAP" ]; then
    echo "--- control map (windows, menus, pop-ups, buttons)"
    grep -v '^CONTROL' "$XD_MAP" | head -n 60
  fi
  exit 1
}

# xd_wait DESCRIPTION COMMAND...: polls COMMAND until it succeeds; fails
# when the time is up or the started program (XD_PID) ended meanwhile.
xd_wait() {
  local what=$1
  shift
  local end=$((SECONDS + XD_TIMEOUT))
  until "$@"; do
    [ $SECONDS -lt $end ] || xd_fail "timed out waiting for $what"
    if [ -n "${XD_PID:-}" ] && ! kill -0 "$XD_PID" 2>/dev/null && [ "$what" != "the program to end" ]; then
      "$@" && return 0
      xd_fail "the program ended while waiting for $what"
    fi
    sleep 0.2
  done
}

# xd_poll SECONDS COMMAND...: polls COMMAND for at most SECONDS; its result.
xd_poll() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# Starts the window manager on $DISPLAY and waits until it manages windows.
xd_start_wm() {
  openbox >/dev/null 2>&1 &
  XD_WM_PID=$!
  xd_wait "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}

xd_stop_wm() {
  [ -n "${XD_WM_PID:-}" ] && kill "$XD_WM_PID" 2>/dev/null
  wait "$XD_WM_PID" 2>/dev/null
  XD_WM_PID=
}

# xd_line KIND FIELD5-PATTERN: the first map line of a kind whose fifth
# field (the name or text) matches the extended regular expression.
xd_line() {
  [ -f "$XD_MAP" ] || return 1
  awk -F'\t' -v k="$1" -v p="$2" '$1 == k && $6 ~ p { print; found = 1; exit } END { exit !found }' "$XD_MAP"
}

xd_has() { xd_line "$@" >/dev/null; }
xd_lacks() { ! xd_line "$@" >/dev/null; }

# xd_control_has NAME VALUE-PATTERN: the control (window.NAME) is there,
# enabled, and its value matches.
xd_control_has() {
  [ -f "$XD_MAP" ] || return 1
  awk -F'\t' -v n="$1" -v p="$2" \
    '$1 == "CONTROL" && $6 ~ ("\\." n "$") && $7 == "1" && $8 ~ p { found = 1; exit } END { exit !found }' "$XD_MAP"
}

# xd_value NAME: the value of a control.
xd_value() {
  awk -F'\t' -v n="$1" '$1 == "CONTROL" && $6 ~ ("\\." n "$") { print $8; exit }' "$XD_MAP"
}

# xd_click KIND PATTERN: a left click at the centre of the first match.
xd_click() {
  local line
  line=$(xd_line "$1" "$2") || xd_fail "nothing of kind $1 matches '$2'"
  local x y w h
  x=$(cut -f2 <<<"$line") y=$(cut -f3 <<<"$line") w=$(cut -f4 <<<"$line") h=$(cut -f5 <<<"$line")
  # The map is in the program's pixels; the screen's are XD_SCALE times as
  # many under QT_SCALE_FACTOR.
  local s=${XD_SCALE:-1}
  # A control that a scrolled window shows only in part is clicked in the
  # middle of the part on the screen, as a user would.
  local sw sh
  read -r sw sh < <(xdotool getdisplaygeometry)
  local x0=$((x * s)) y0=$((y * s)) x1=$(((x + w) * s)) y1=$(((y + h) * s))
  [ $x1 -gt "$sw" ] && x1=$sw
  [ $y1 -gt "$sh" ] && y1=$sh
  [ $x0 -lt 0 ] && x0=0
  [ $y0 -lt 0 ] && y0=0
  xd_click_at $(((x0 + x1) / 2)) $(((y0 + y1) / 2))
}

# xd_move X Y: the pointer to a screen point. "mousemove --sync" waits for
# the pointer to leave where it was, so for a pointer already on the point it
# would wait many seconds (a click meant to cancel a run came after its end).
xd_move() {
  [ "$(xdotool getmouselocation | cut -d' ' -f1,2)" = "x:$1 y:$2" ] || xdotool mousemove --sync "$1" "$2"
}

# xd_click_at X Y [BUTTON]: a click at a screen point, the left button unless
# told (4 and 5 turn the wheel).
xd_click_at() {
  xd_move "$1" "$2"
  xdotool click "${3:-1}"
}

# xd_inside KIND PATTERN X Y W H: the first match lies wholly inside the
# rectangle.
xd_inside() {
  local line
  line=$(xd_line "$1" "$2") || return 1
  awk -F'\t' -v X="$3" -v Y="$4" -v W="$5" -v H="$6" \
    '{ exit !($2 >= X && $3 >= Y && $2 + $4 <= X + W && $3 + $5 <= Y + H) }' <<<"$line"
}

# xd_rect KIND PATTERN: "x y w h" of the first match.
xd_rect() {
  xd_line "$1" "$2" | awk -F'\t' '{ print $2, $3, $4, $5 }'
}

# xd_x_id CLASS: the X window (decimal id) of the program's visible window
# of the class, found by the title that the map gives it.
xd_x_id() {
  local title id
  title=$(xd_line WINDOW "^$1\$" | cut -f7) || return 1
  [ -n "$title" ] || return 1
  # The title as a literal in an extended regular expression.
  title=$(sed 's/[][\.^$*+?(){}|]/\\&/g' <<<"$title")
  id=$(xdotool search --all --onlyvisible --pid "$XD_PID" --name "^$title\$" 2>/dev/null | head -n 1)
  [ -n "$id" ] && echo "$id"
}

# xd_x_frame CLASS: "x y w h" of the window's frame as the X server has it
# (screen pixels).
xd_x_frame() {
  local id
  id=$(xd_x_id "$1") || return 1
  xd_frame_of "$id"
}

# xd_frame_of ID: "x y w h" of an X window's frame (screen pixels), once the
# window manager has framed it.
xd_frame_of() {
  local id=$1
  # The client's place and size, and the frame's edges around it (left,
  # right, top, bottom) once the window manager has set them.
  local edges
  edges=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$edges" ] || return 1
  xwininfo -id "$id" 2>/dev/null | awk -v e="$edges" '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width/ { w = $NF } /^ *Height/ { h = $NF }
    END { if (w == "" || split(e, f, ",") != 4) exit 1; print x - f[1], y - f[3], w + f[1] + f[2], h + f[3] + f[4] }'
}

# xd_settled CLASS: the window has kept its place and size in the map for a
# second, and the map agrees with the X server. On a loaded machine the
# window manager frames a window late, and the program places it again
# then: until both agree, a click may still miss.
xd_settled() {
  local a b x s=${XD_SCALE:-1}
  a=$(xd_rect WINDOW "^$1\$") || return 1
  sleep 1
  b=$(xd_rect WINDOW "^$1\$") || return 1
  [ -n "$a" ] && [ "$a" = "$b" ] || return 1
  x=$(xd_x_frame "$1") || return 1
  # Within a pixel or two: the frame's one-pixel edges are half a pixel of
  # the program at 200%, and a window placed again once it was framed may
  # round its place the other way.
  awk -v s="$s" -v m="$b" -v x="$x" 'BEGIN { split(m, p, " "); split(x, q, " ")
    for (i = 1; i <= 4; i++) { d = p[i] * s - q[i]; if (d > 2 || d < -2) exit 1 } }'
}

# xd_click_control NAME: waits until the control is there and enabled,
# brings it onto the screen, then clicks its centre.
xd_click_control() {
  xd_wait "control $1" xd_control_has "$1" ''
  xd_reveal "$1"
  xd_click CONTROL "\\.$1\$"
}

# xd_reveal NAME or CLASS.NAME: when the control lies outside the visible part of a
# window that scrolls (at 200% on a small screen the main window's form and
# the larger dialogs scroll inside a frame that the screen limits), turns
# the mouse wheel over the window's vertical scroll bar, as a user would,
# until the control is in view. Only windows whose frame reaches down to
# the screen's lower edge are scrolled, and only over their scroll bar, so
# the wheel never changes a list or a field by accident. Stops when the
# wheel moves nothing.
xd_reveal() {
  local s=${XD_SCALE:-1} line frame class try y h last= sx sy sw sh top bottom screen_h
  screen_h=$(xdotool getdisplaygeometry | cut -d' ' -f2)
  for try in $(seq 1 40); do
    if [[ $1 == *.* ]]; then
      line=$(xd_line CONTROL "^${1/./\\.}\$") || return 0
    else
      line=$(xd_line CONTROL "\\.$1\$") || return 0
    fi
    class=$(cut -f6 <<<"$line")
    class=${class%%.*}
    # The main window lies in the shell's frame; a dialog has its own.
    frame=$(xd_line WINDOW "^$class\$") || frame=$(xd_line WINDOW '^WINSHELL$') || return 0
    y=$(cut -f3 <<<"$line") h=$(cut -f5 <<<"$line")
    read -r sx sy sw sh < <(awk -F'\t' '{ print $2, $3, $4, $5 }' <<<"$frame")
    [ $(((sy + sh) * s)) -ge $((screen_h - 60)) ] || return 0
    # The visible part lies below the title (and menu) bar and above the
    # status bar and the horizontal scroll bar; the click goes to the centre.
    top=$((sy + 40)) bottom=$((sy + sh - 45))
    local wheel centre=$((y + h / 2))
    if [ $centre -gt $bottom ]; then
      wheel=5
    elif [ $centre -lt $top ]; then
      wheel=4
    else
      return 0
    fi
    [ "$y" = "$last" ] && return 0
    last=$y
    xd_click_at $(((sx + sw - 9) * s)) $(((sy + sh / 2) * s)) $wheel
    sleep 0.4
  done
}

# xd_start PROGRAM HOME [ENV=VALUE...]: starts the program with its own home
# and control map; XD_PID, XD_MAP and XD_LOG name it.
xd_start() {
  local prog=$1 home=$2
  shift 2
  XD_MAP=$home/control.map
  XD_LOG=$home/program.log
  rm -f "$XD_MAP"
  env -u QT_QPA_PLATFORM -u XDG_DATA_HOME HOME="$home" PVX_CONTROL_MAP="$XD_MAP" "$@" "$prog" >"$XD_LOG" 2>&1 &
  XD_PID=$!
}

# Waits until the started program has ended; its exit code in XD_RC.
xd_wait_end() {
  xd_wait "the program to end" sh -c "! kill -0 $XD_PID 2>/dev/null"
  wait "$XD_PID"
  XD_RC=$?
}

# The main window is up and takes input.
xd_wait_main() {
  xd_wait "the main window" xd_control_has COMKONTQ '.'
}

# xd_menu TITLE-PATTERN ITEM-PATTERN: opens a menu of the menu bar and
# clicks one of its items.
xd_menu() {
  xd_wait "the menu bar" xd_has MENU "$1"
  # A click that arrives while the start still reopens tool windows may be
  # swallowed: close whatever opened and click again, a few times.
  local try
  for try in 1 2 3; do
    xd_click MENU "$1"
    if xd_poll 20 xd_has MENUITEM "$2"; then
      xd_click MENUITEM "$2"
      return 0
    fi
    xdotool key Escape
    sleep 1
  done
  xd_fail "timed out waiting for the menu item $2"
}

# Ends the program through its menu: Program, Exit, Yes.
xd_end_by_menu() {
  xd_menu '^(Programm|Program)$' '^(Beenden|Exit)'
  xd_wait "the exit question" xd_has BUTTON '^(Ja|Yes)$'
  xd_click_box_button '^(Ja|Yes)$'
}

# xd_box_still PATTERN: the button of a box has kept its place for a second.
xd_box_still() {
  local a b
  a=$(xd_rect BUTTON "$1") || return 1
  sleep 1
  b=$(xd_rect BUTTON "$1") || return 1
  [ -n "$a" ] && [ "$a" = "$b" ]
}

# xd_box_gone PATTERN: the button has gone, or the program has ended (its
# last map stays behind).
xd_box_gone() {
  xd_lacks BUTTON "$1" || { [ -n "${XD_PID:-}" ] && ! kill -0 "$XD_PID" 2>/dev/null; }
}

# xd_click_box_button PATTERN: clicks a button of a message box once the box
# stands still. On a loaded machine the window manager frames the box late
# and the program moves it onto the screen then, so a click may land where
# the button was: while the button stays, it is clicked again, twice at most.
xd_click_box_button() {
  local try
  for try in 1 2 3; do
    xd_poll 20 xd_box_still "$1"
    xd_line BUTTON "$1" >/dev/null || return 0
    xd_click BUTTON "$1"
    xd_poll 30 xd_box_gone "$1" && return 0
  done
  xd_fail "the box button '$1' did not take three clicks"
}

# xd_ini_value HOME SECTION KEY: a value of the user's planovex.ini.
xd_ini_value() {
  tr -d '\r' <"$1/.local/share/planovex/planovex.ini" |
    awk -F= -v s="[$2]" -v k="$3" '/^\[/ { in_s = ($0 == s) } in_s && $1 == k { sub(/^[^=]*=/, ""); print; exit }'
}

# xd_display SCREEN "$0" "$@": a test script runs itself again on a virtual
# X server with a screen of SCREEN (WxHxDEPTH) unless it already runs on
# one; skips (exit 77) when xvfb-run is not installed, and fails when a tool
# that drives the program is missing.
xd_display() {
  local screen=$1
  shift
  if [ -z "${PVX_IN_XVFB:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "SKIP: xvfb-run is not installed"; exit 77; }
    export PVX_IN_XVFB=1
    # Display tests run side by side, each on its own server: the search for
    # a free server number starts at a place of this process's own, so two
    # that start at once do not both take the first free number.
    exec xvfb-run -n $((100 + $$ % 800)) -a -s "-screen 0 $screen" "$@"
  fi
  local tool
  for tool in openbox xdotool xprop xwininfo import compare; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh installs it)"; exit 1; }
  done
}

# xd_clean_up_on_exit HOME: at the script's end the window manager stops,
# a program still running is ended, and the test's home goes.
xd_clean_up_on_exit() {
  XD_HOME=$1
  trap 'xd_stop_wm; [ -n "${XD_PID:-}" ] && kill "$XD_PID" 2>/dev/null && wait "$XD_PID" 2>/dev/null; rm -rf "$XD_HOME"' EXIT
}

# xd_new_home: a fresh home for the program, removed on exit; "home" names
# it and "user" the program's data folder in it.
xd_new_home() {
  home=$(mktemp -d)
  xd_clean_up_on_exit "$home"
  user=$home/.local/share/planovex
  mkdir -p "$user"
}

# xd_write_ini LANGUAGE: a profile in the data folder that starts without
# the greeting, in the language given ("ger" or "eng"); a test appends its
# own settings.
xd_write_ini() {
  printf '[Copyright]\r\nVersion=PLANOVEXpro 23.25\r\n[Config]\r\nBegruessung=F\r\nSprache=%s\r\n' "$1" >"$user/planovex.ini"
}
