#!/usr/bin/env bash
# cancel_display_test.sh PROGRAM: a long shapefile-to-shapefile run, started
# with the mouse on the calculate button and clicked again (which cancels a
# run) at several points of it, up to its last percent, on a virtual X
# server with a window manager. Every such click gives either a cancel, with
# the old target left byte for byte, or the one run to its end: a click that
# waited while the run was busy is never taken as the start of a second run.
# A click that the program could only have seen after the run had ended (the
# run's last protocol line was written before it) proves nothing and is not
# counted. Skips (exit 77) when xvfb-run is not installed.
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
points 100000
xd_start_wm

now() { date +%s%N; }
text6() { xd_value TEXT6; }
protocol() { cat "$plog" 2>/dev/null; }
# The runs the protocol has logged: each begins with its source's name.
runs() { protocol | tr -d '\r' | grep -cxF "$src"; }
# The window that the window manager keeps on top of all others.
topmost_title() {
  local id
  id=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' '\n' | tail -n 1 | tr -d ' ')
  [ -n "$id" ] || return 1
  xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/.*= "\(.*\)"$/\1/p'
}
top_is() { topmost_title | grep -Eq "$1"; }
# The program is idle: the status text is back and the protocol has kept
# its size for two seconds.
idle() {
  local a b
  [ "$(text6)" = "$pattern" ] || return 1
  a=$(stat -c %s "$plog" 2>/dev/null)
  sleep 2
  b=$(stat -c %s "$plog" 2>/dev/null)
  [ -n "$a" ] && [ "$a" = "$b" ] && [ "$(text6)" = "$pattern" ]
}
# The protocol's size, sampled with the time, while a run goes: when the
# run's last line was written.
start_sampler() {
  samples=$home/samples
  : >"$samples"
  (while :; do echo "$(now) $(stat -c %s "$plog" 2>/dev/null || echo 0)"; sleep 0.01; done) >>"$samples" &
  sampler=$!
}
stop_sampler() { kill "$sampler" 2>/dev/null; wait "$sampler" 2>/dev/null; }
# The first time the protocol reached SIZE bytes.
time_of_size() { awk -v s="$1" '$2 >= s { print $1; exit }' "$samples"; }

xd_start "$prog" "$home"
xd_wait_main
xd_wait "file mode" sh -c "[ -n \"\$(awk -F'\t' '\$1 == \"CONTROL\" && \$6 ~ /\\.TEXT6\$/ { print \$8; exit }' '$XD_MAP')\" ]"
pattern=$(text6)
sleep 1

# The size the protocol has once the run logged from SIZE on has written
# its summary (or its cancel): the first line after the run's header that
# says how many were transformed.
summary_end() {
  protocol | tail -c +$(($1 + 1)) | LC_ALL=C awk -v base="$1" -v src="$src" '
    { n += length($0) + 1; line = $0; sub(/\r$/, "", line) }
    line == src { seen = 1 }
    seen && /(transformiert|transformed)/ { print base + n; exit }'
}

# whole_run N: a run to its end; its length in ms from the click to its
# summary in "length_ms", its target's checksum in "whole".
whole_run() {
  xd_wait "the calculate button" xd_control_has BUTBERECHNEN ''
  local size_before t0 end_size
  size_before=$(stat -c %s "$plog" 2>/dev/null || echo 0)
  start_sampler
  xd_click_control BUTBERECHNEN
  t0=$(now)
  xd_wait "run $1 to begin" sh -c "[ \"\$(awk -F'\t' '\$1 == \"CONTROL\" && \$6 ~ /\\.TEXT6\$/ { print \$8; exit }' '$XD_MAP')\" != '$pattern' ]"
  xd_wait "run $1 to end" idle
  stop_sampler
  [ "$(runs)" -eq "$1" ] || xd_fail "after $1 whole runs the protocol holds $(runs)"
  whole=$(md5sum <"$tgt")
  end_size=$(summary_end "$size_before")
  [ -n "$end_size" ] || xd_fail "run $1 wrote no summary"
  length_ms=$((($(time_of_size "$end_size") - t0) / 1000000))
}

# A whole run of a small source tells how many points a run of some five
# seconds takes on this machine; a whole run of those tells its length.
whole_run 1
n=$((100000 * 5000 / (length_ms > 0 ? length_ms : 1)))
[ $n -lt 100000 ] && n=100000
[ $n -gt 3000000 ] && n=3000000
echo "100000 points take $length_ms ms: $n points for the runs"
points $n
whole_run 2
[ "$length_ms" -gt 500 ] || xd_fail "a whole run took only $length_ms ms: too short to click into"
echo "a whole run takes about $length_ms ms"

# Clicks at parts of the run's length, in per mille, the last ones in its
# last percent.
counted=0
late_counted=0
# A click that came after the run's end tells how long this run really took
# (a busy machine's runs vary): the same part is tried again with that
# length, up to three times.
for part in 300 800 950 980 990 995 998; do
 for try in 1 2 3; do
  printf 'OLD TARGET' >"$tgt"
  before=$(runs)
  size_before=$(stat -c %s "$plog")
  xd_wait "the calculate button" xd_control_has BUTBERECHNEN ''
  start_sampler
  xd_click_control BUTBERECHNEN
  t0=$(now)
  wait_ms=$((length_ms * part / 1000 - ($(now) - t0) / 1000000))
  [ "$wait_ms" -gt 0 ] && sleep "$(awk -v m="$wait_ms" 'BEGIN { printf "%.3f", m / 1000 }')"
  # The pointer still rests on the button: only the click itself, which a
  # busy machine makes in a few milliseconds.
  xdotool click 1
  t_click=$(now)
  xd_wait "the runs to end" idle
  stop_sampler
  after=$(runs)
  end_size=$(summary_end "$size_before")
  t_end=$( [ -n "$end_size" ] && time_of_size "$end_size")
  if [ -n "$t_end" ] && [ "$t_click" -ge "$t_end" ]; then
    echo "click at $part per mille: after the run's end, not counted (runs: $((after - before)); click at $(((t_click - t0) / 1000000)) ms, end at $(((t_end - t0) / 1000000)) ms)"
    length_ms=$(((t_end - t0) / 1000000))
    continue
  fi
  outcome=
  if [ "$(cat "$tgt")" = "OLD TARGET" ]; then
    outcome="cancel"
  elif [ "$(md5sum <"$tgt")" = "$whole" ]; then
    outcome="whole run"
  else
    xd_fail "click at $part per mille: the target is neither the old one nor the whole run"
  fi
  echo "click at $part per mille: $outcome, runs: $((after - before))"
  [ "$((after - before))" -eq 1 ] || xd_fail "click at $part per mille, taken during the run, gave $((after - before)) runs"
  counted=$((counted + 1))
  [ "$part" -ge 980 ] && late_counted=$((late_counted + 1))
  break
 done
done
[ "$counted" -ge 4 ] || xd_fail "only $counted clicks came during a run"
[ "$late_counted" -ge 1 ] || xd_fail "no click in the last two percent came during a run"

xd_end_by_menu
xd_wait_end
[ "$XD_RC" -eq 0 ] || xd_fail "the end through the menu gave exit code $XD_RC"
grep -q 'ERROR: AddressSanitizer' "$XD_LOG" && xd_fail "AddressSanitizer reported an error"
echo ok
