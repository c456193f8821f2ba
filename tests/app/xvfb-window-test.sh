#!/usr/bin/env bash
# Under a virtual X server the game opens its window, takes keyboard input
# through the action maps and quits when its window is closed.
#   xvfb-window-test.sh GAME CONTENT_DIR WORK_DIR
set -u
game=$1 content=$2 work=$3
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed (scripts/install-deps installs xvfb); the window test needs it"
  exit 77
fi
mkdir -p "$work"
script="$work/input-script.txt"
cat > "$script" <<'SCRIPT'
# frame command [argument]
10 key-down space
12 key-up space
14 key-down e
16 key-up e
18 key-down enter
20 key-up enter
22 key-down w
30 key-up w
40 screenshot WORK/window.png
45 close
SCRIPT
sed -i "s#WORK#$work#" "$script"

. "$(dirname "$0")/xvfb-session.sh"
start_xvfb 91 130 "$work"
# Leak checks stay on: what system libraries keep to the end is listed in
# app/lsan-suppressions.txt, which the debug game carries built in.

out="$work/output.txt"
# The frame cap only guards against a hang: the script closes the window long before.
timeout 120 "$game" --content "$content" --script "$script" --resolution 640x360 --frames 3000 >"$out" 2>&1
rc=$?
cat "$out"
fail() { echo "FAILED: $1"; exit 1; }
[ $rc -eq 0 ] || fail "exit status $rc, expected 0"
grep -q "Display: SDL2 window 640x360 (video driver x11" "$out" || fail "no window was opened"
grep -q "Input: <Keyboard>/space" "$out" || fail "the keyboard press did not reach the input devices"
grep -q "Window closed; quitting" "$out" || fail "closing the window did not quit"
[ -s "$work/window.png" ] || fail "no screenshot of the window frame"
if grep -rqs '"InputActionAsset"' "$content"; then
  grep -q "Input action Ingame/" "$out" || fail "the Ingame action map did not see the keys"
  grep -q "Input action UI/" "$out" || fail "the UI action map did not see the keys"
else
  echo "NOTE: the content has no action maps yet, so only device input was checked"
fi

# Quiet start: with the real sound driver the sound library's own lines are
# silenced; one line says whether sound is on or why it is off.
quiet="$work/quiet.txt"
SDL_AUDIODRIVER= timeout 120 "$game" --content "$content" --resolution 640x360 --frames 30 >"$quiet" 2>&1
rc=$?
cat "$quiet"
[ $rc -eq 0 ] || fail "quiet start: exit status $rc, expected 0"
grep -q "ALSA lib" "$quiet" && fail "the sound library's own lines reached the output"
[ "$(grep -c -E 'Sound is off|Audio device opened' "$quiet")" -eq 1 ] || fail "not exactly one line about sound"

# SIGTERM in a window takes the normal quit too.
term="$work/sigterm.txt"
# The leak check is left to the runs above: stopped by a signal, this
# compiler's leak checker now and then trips over the display libraries'
# thread-local blocks at exit and crashes itself.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$game" --content "$content" --resolution 640x360 >"$term" 2>&1 &
pid=$!
for _ in $(seq 1 100); do grep -q "Display: SDL2 window" "$term" && break; sleep 0.1; done
sleep 0.5
kill -TERM $pid
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && { kill -KILL $pid; fail "the window run did not quit on SIGTERM"; }
wait $pid
rc=$?
cat "$term"
[ $rc -eq 0 ] || fail "SIGTERM in a window: exit status $rc, expected 0"
grep -q "Received SIGTERM; quitting" "$term" || fail "SIGTERM in a window was not taken as a quit"
grep -q "Quit notification sent" "$term" || fail "SIGTERM in a window: no quit notification"
echo "PASSED"
