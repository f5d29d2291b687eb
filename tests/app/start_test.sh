#!/usr/bin/env bash
# start_test.sh PROGRAM MODE [SECONDS]: starts the program, lets it run for
# SECONDS (default 3, inside the greeting pause), asks it to end and checks
# that it ended cleanly.
set -u
prog=$1 mode=$2 delay=${3:-3}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home
unset XDG_DATA_HOME
case $mode in
  none)
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prog" 2>&1)
    rc=$?
    [ $rc -ne 0 ] || { echo "expected a failure without a display"; exit 1; }
    [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || { echo "expected one line, got: $out"; exit 1; }
    exit 0 ;;
  offscreen)
    QT_QPA_PLATFORM=offscreen "$prog" & pid=$! ;;
  xvfb)
    command -v xvfb-run >/dev/null || { echo "xvfb-run missing"; exit 1; }
    env -u QT_QPA_PLATFORM xvfb-run -n $((100 + $$ % 800)) -a "$prog" & pid=$! ;;
esac
# A loaded machine may take a while to start the virtual X server: the
# delay counts from the moment the program itself runs.
prog_pid=$pid
if [ "$mode" = xvfb ]; then
  prog_pid=
  for _ in $(seq 600); do
    prog_pid=$(pgrep -P $pid -x planovex | head -n 1)
    [ -n "$prog_pid" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$prog_pid" ] || { kill -TERM $pid 2>/dev/null; wait $pid; echo "program did not start under xvfb-run"; exit 1; }
fi
# Until the program has reached its own code, SIGTERM would end it the
# plain way; from then on it blocks or catches the signal (/proc shows
# which) and ends in order.
ready=
for _ in $(seq 600); do
  masks=$(grep -E '^Sig(Blk|Cgt):' /proc/$prog_pid/status 2>/dev/null | awk '{print $2}' | tr '\n' ' ')
  for m in $masks; do
    (( (0x$m >> 14) & 1 )) && ready=1
  done
  [ -n "$ready" ] && break
  kill -0 $prog_pid 2>/dev/null || break
  sleep 0.1
done
sleep "$delay"
kill -0 $prog_pid 2>/dev/null || { wait $pid; echo "program ended early ($?)"; exit 1; }
# xvfb-run passes the program's exit on through its own shutdown.
kill -TERM $prog_pid
# The program ends within a second or two after SIGTERM, during the start
# too; a heavily loaded machine gets 240 s before this counts as a hang.
start=$(date +%s)
while kill -0 $pid 2>/dev/null && [ $(( $(date +%s) - start )) -lt 240 ]; do sleep 0.1; done
if kill -0 $pid 2>/dev/null; then
  kill -KILL $prog_pid 2>/dev/null
  kill -KILL $pid 2>/dev/null
  echo "program did not end within 240 s of SIGTERM"
  exit 1
fi
echo "ended $(( $(date +%s) - start )) s after SIGTERM"
wait $pid
rc=$?
[ $rc -eq 0 ] || { echo "exit code $rc"; exit 1; }

# The start made the user folder with its copies and planovex.ini, and the
# end wrote [Config] with all its keys in their order.
user=$home/.local/share/planovex
for f in planovex.ini help/ger/index.html help/eng/index.html UserData/planovex.\$\$\$; do
  [ -f "$user/$f" ] || { echo "missing $user/$f"; exit 1; }
done
ls "$user"/UserData/test_*.* >/dev/null 2>&1 || { echo "no sample files in $user/UserData"; exit 1; }
ini=$(tr -d '\r' < "$user/planovex.ini")
printf '%s\n' "$ini" | grep -qx 'Version=PLANOVEXpro 23.25' || { echo "no version entry"; exit 1; }
keys=$(printf '%s\n' "$ini" | sed -n '/^\[Config\]$/,/^\[/p' | grep '=' | cut -d= -f1 | tr '\n' ' ')
want="Farben Gradient GradDir Ansicht Sprache Tooltip Begruessung EndeNachfrage DateiNachfrage DateiPfadQ DateiPfadZ DateiPfadG DateiPfadN DateiPfadP DateiPfadK DateiPfadB FensOffen TextIntern dBaseIntern TextEditor dBaseEditor "
[ "$keys" = "$want" ] || { echo "[Config] keys: $keys"; exit 1; }
printf '%s\n' "$ini" | grep -qx "DateiPfadQ=$user/UserData/" || { echo "wrong DateiPfadQ"; exit 1; }
# Once the start has finished, the main window is up and leaves its profile.
if [ "$delay" -gt 5 ]; then
  printf '%s\n' "$ini" | sed -n '/^\[ProgrammFen\]$/,/^\[/p' | grep -q '^ParaKoord=' || { echo "no main-window profile"; exit 1; }
fi
echo ok
