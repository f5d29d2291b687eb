#!/usr/bin/env bash
# cancel_display_test.sh PROGRAM: a long shapefile-to-shapefile run, started
# with the mouse on the calculate button and clicked again (which cancels a
# run) when the progress text has reached a part of the source's points, up
# to the run's last progress step, on a virtual X server with a window
# manager. The clicks follow the run's own progress, not the clock, so a
# slow machine only moves them with the run.
#  1. A click while the run goes gives either a cancel, with the old target
#     left byte for byte, or the one run to its end: never a second run. The
#     click counts as one the run must take as its own when the run had not
#     yet written its summary once the click was made, or when it cancelled
#     the run; a click that may have come after the run's end proves nothing
#     (a second run is then the user's own) and is only reported, but its
#     target must still be a whole run's.
#  2. A press during the run whose release comes after the run's end clicks
#     nothing: the run ends as one whole run.
# Skips (exit 77) when xvfb-run is not installed.
set -u
prog=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/xdrive.sh"
xd_display 1600x1000x24 "$0" "$@"

xd_new_home
src=$home/points.shp
tgt=$home/out.shp
# The transformation protocol, in the user's data folder.
plog=$user/UserData/protocol.log
# ETRS89 / UTM with the zone taken from the easting on both sides; shapefile
# to shapefile (the one-pass run); the source and target files of file mode.
xd_write_ini ger
printf 'DateiNachfrage=F\r\n[ProgrammFen]\r\nParaDateiKonf=001000000999999000;SHPFFFFF0FF0FFFFFFF2;TFFFFSHPFFFFFFFFFFF\r\nParaDateiQ=%s\r\nParaDateiZ=%s\r\n' \
  "$src" "$tgt" >>"$user/planovex.ini"

# points N: a point shapefile of N points with its index.
points() {
  perl -e '
    my ($path, $n) = @ARGV;
    my $rec = 28;
    sub head { pack("N7", 9994, 0, 0, 0, 0, 0, $_[0] / 2) . pack("V2", 1000, 1)
               . pack("d<8", 32500000, 5700000, 32501000, 5701000, 0, 0, 0, 0) }
    open(my $shp, ">:raw", $path) or die;
    open(my $shx, ">:raw", substr($path, 0, -4) . ".shx") or die;
    print $shp head(100 + $n * $rec);
    print $shx head(100 + $n * 8);
    my ($b, $x) = ("", "");
    for my $i (0 .. $n - 1) {
      $b .= pack("N2", $i + 1, 10) . pack("V", 1) . pack("d<2", 32500000 + $i % 1000, 5700000 + $i % 997);
      $x .= pack("N2", (100 + $i * $rec) / 2, 10);
      if (length($b) > 1 << 20) { print $shp $b; print $shx $x; ($b, $x) = ("", ""); }
    }
    print $shp $b; print $shx $x;
  ' "$src" "$1"
}
total=${PVX_CANCEL_POINTS:-1000000}
points "$total"
xd_start_wm

text6() { xd_value TEXT6; }
protocol() { cat "$plog" 2>/dev/null; }
psize() { stat -c %s "$plog" 2>/dev/null || echo 0; }
# The runs the protocol has logged: each begins with its source's name.
runs() { protocol | tr -d '\r' | grep -cxF "$src"; }
# ended SIZE: the run logged from SIZE on has written its summary (or its
# cancel), the line after its header that says how many were transformed.
ended() {
  protocol | tail -c +$(($1 + 1)) | tr -d '\r' | LC_ALL=C awk -v src="$src" '
    $0 == src { seen = 1 } seen && /(transformiert|transformed)/ { found = 1; exit } END { exit !found }'
}
# The summary of the last run.
summary_line() { protocol | tr -d '\r' | grep -E 'transformiert|transformed' | tail -n 1; }
# The points the progress text shows ("Punkt: 123456"); nothing while none.
progress() { text6 | sed -n 's/^[^:]*: *\([0-9][0-9]*\)$/\1/p'; }
# The program is idle: the status text is back and the protocol has kept
# its size for two seconds.
idle() {
  local a b
  [ "$(text6)" = "$pattern" ] || return 1
  a=$(psize)
  sleep 2
  b=$(psize)
  [ "$a" = "$b" ] && [ "$(text6)" = "$pattern" ]
}
# No window of the program but the main window covers the calculate button
# (an end notice stands at the screen's top-left corner).
button_free() {
  awk -F'\t' '
    $1 == "WINDOW" && $6 != "WINSHELL" && $6 != "DTAKOORDTRANS" { wx[++k] = $2; wy[k] = $3; ww[k] = $4; wh[k] = $5 }
    $1 == "CONTROL" && $6 ~ /\.BUTBERECHNEN$/ && $7 == "1" { x = $2; y = $3; w = $4; h = $5; found = 1 }
    END {
      if (!found) exit 1
      for (i = 1; i <= k; i++)
        if (x < wx[i] + ww[i] && wx[i] < x + w && y < wy[i] + wh[i] && wy[i] < y + h) exit 1
    }' "$XD_MAP"
}
# Ready for the next run: idle, the button free and enabled, the pointer
# resting on it.
ready() {
  xd_wait "the program to be idle" idle
  xd_wait "the calculate button free" button_free
  xd_move "$bx" "$by"
}
# upto LIMIT: waits while the run goes until its progress text shows at
# least LIMIT points (a LIMIT of "last": the run's last progress step, when
# fewer points remain than any step the run has shown took; "end": when
# fewer remain than the step just shown took); answers 1 when
# the run ended first. The map is read often: the progress moves every half
# second. "shown" is the progress reached, "running" the protocol's size
# while the run goes (its header written, its summary not yet).
upto() {
  local limit=$1 p last=0 step=0 end=$((SECONDS + XD_TIMEOUT))
  while [ $SECONDS -lt $end ]; do
    running=$(psize)
    ended "$size_before" && return 1
    p=$(progress)
    # PVX_CANCEL_TRACE=1 shows each progress read with its time.
    [ -n "${PVX_CANCEL_TRACE:-}" ] && echo "$(date +%s.%N | cut -c1-14) $p"
    if [ -n "$p" ]; then
      if [ "$limit" = last ]; then
        if [ "$p" -gt "$last" ]; then
          [ "$last" -gt 0 ] && [ $((p - last)) -gt "$step" ] && step=$((p - last))
          last=$p
        fi
        [ "$step" -gt 0 ] && [ $((total - p)) -le "$step" ] && { shown=$p; return 0; }
      elif [ "$limit" = end ]; then
        if [ "$p" -gt "$last" ]; then
          [ "$last" -gt 0 ] && step=$((p - last))
          last=$p
        fi
        [ "$step" -gt 0 ] && [ $((total - p)) -le "$step" ] && { shown=$p; return 0; }
      elif [ "$p" -ge "$limit" ]; then
        shown=$p
        return 0
      fi
    fi
    sleep 0.02
  done
  xd_fail "the run showed no progress up to $limit points"
}
# still_running: the run had not written its summary: the protocol has
# kept the size it had while the run went (one quick look), or the run's
# lines from there on hold no summary.
still_running() { [ "$(psize)" = "$running" ] || ! ended "$size_before"; }

xd_start "$prog" "$home"
xd_wait_main
xd_wait "file mode" sh -c "[ -n \"\$(awk -F'\t' '\$1 == \"CONTROL\" && \$6 ~ /\\.TEXT6\$/ { print \$8; exit }' '$XD_MAP')\" ]"
pattern=$(text6)
xd_wait "the main window settled" xd_settled WINSHELL
# The pointer rests on the calculate button from now on: every click is
# the click alone, with no look-up before it.
read -r bx by < <(xd_rect CONTROL '\.BUTBERECHNEN$' | awk '{ print int($1 + $3 / 2), int($2 + $4 / 2) }')

# A whole run: the target every run that ends gives.
ready
size_before=$(psize)
xdotool click 1
xd_wait "the whole run to end" ended "$size_before"
ready
[ "$(runs)" -eq 1 ] || xd_fail "after one whole run the protocol holds $(runs)"
ended "$size_before" || xd_fail "the whole run wrote no summary"
whole=$(md5sum <"$tgt")

# outcome: what the target holds, "cancel" or "whole run".
outcome() {
  if printf 'OLD TARGET' | cmp -s - "$tgt"; then
    echo cancel
  elif [ "$(md5sum <"$tgt")" = "$whole" ]; then
    echo "whole run"
  else
    echo damaged
  fi
}

# 1. Clicks at parts of the source's points, the last ones in the run's
# last progress steps. A click that the run may not have seen before its
# end is tried again, three times at most.
counted=0
late=0
for part in 30 70 95 last end; do
  for try in 1 2 3; do
    ready
    printf 'OLD TARGET' >"$tgt"
    before=$(runs)
    size_before=$(psize)
    xdotool click 1
    case $part in
      last | end) limit=$part label="the $part step" ;;
      *) limit=$((total * part / 100)) label="$part%" ;;
    esac
    if ! upto "$limit"; then
      ready
      echo "click at $label: the run ended before its progress got there: $(outcome), runs: $(($(runs) - before))"
      [ "$(outcome)" = "whole run" ] && [ $(($(runs) - before)) -eq 1 ] ||
        xd_fail "a run without a second click gave $(outcome) and $(($(runs) - before)) runs"
      continue
    fi
    xdotool click 1
    # The click has reached the program's connection once xdotool returns:
    # a run that has not yet written its summary then still goes, and must
    # take the click as its own. A cancel shows that it did so too.
    taken=
    still_running && taken=1
    ready
    n=$(($(runs) - before))
    got=$(outcome)
    [ "$got" = cancel ] && taken=1
    if [ -z "$taken" ]; then
      echo "click at $label (progress $shown): came at the run's end, not counted: $got, runs: $n"
      [ "$got" = "whole run" ] || xd_fail "a click at a run's end left a target that is $got"
      continue
    fi
    echo "click at $label (progress $shown): $got, runs: $n; $(summary_line)"
    [ "$n" -eq 1 ] || xd_fail "a click at $label of the run, taken during it, gave $n runs"
    [ "$got" != damaged ] || xd_fail "a click at $label of the run left a target that is neither the old one nor the whole run"
    counted=$((counted + 1))
    case $part in last | end) late=$((late + 1)) ;; esac
    break
  done
done
echo "clicks taken during a run: $counted, in its last steps: $late"

# 2. A press during the run, released after its end.
for try in 1 2 3; do
  ready
  printf 'OLD TARGET' >"$tgt"
  before=$(runs)
  size_before=$(psize)
  xdotool click 1
  upto $((total / 2)) || { echo "press: the run ended before half of it"; continue; }
  xdotool mousedown 1
  taken=
  still_running && taken=1
  xd_wait "the run with a press held to end" ended "$size_before"
  xd_wait "the status text back" sh -c "[ \"\$(awk -F'\t' '\$1 == \"CONTROL\" && \$6 ~ /\\.TEXT6\$/ { print \$8; exit }' '$XD_MAP')\" = '$pattern' ]"
  xdotool mouseup 1
  ready
  n=$(($(runs) - before))
  got=$(outcome)
  if [ -z "$taken" ]; then
    echo "press at half of the run: came at the run's end, not counted: $got, runs: $n"
    continue
  fi
  echo "press at half of the run, released after its end: $got, runs: $n"
  [ "$n" -eq 1 ] && [ "$got" = "whole run" ] || xd_fail "a press during the run released after its end gave $got and $n runs"
  break
done

[ -n "${PVX_CANCEL_SHOT:-}" ] && import -window root "$PVX_CANCEL_SHOT"
xd_end_by_menu
xd_wait_end
[ "$XD_RC" -eq 0 ] || xd_fail "the end through the menu gave exit code $XD_RC"
grep -q 'ERROR: AddressSanitizer' "$XD_LOG" && xd_fail "AddressSanitizer reported an error"
echo ok
