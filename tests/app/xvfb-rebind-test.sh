#!/usr/bin/env bash
# Rebinding through the real window under a virtual X server, from a fresh
# data folder: title -> Settings -> Controls, the menu's "down" moved from the
# Down arrow to N; N then moves the selection and Down does not, also after a
# restart. Then a saved size the display cannot show is refused and named,
# and the window keeps its size.
#   xvfb-rebind-test.sh GAME CONTENT_DIR WORK_DIR
set -u
game=$1 content=$2 work=$3
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed (scripts/install-deps installs xvfb); the rebinding test needs it"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
display=""
for n in $(seq 131 170); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
if [ -z "$display" ]; then echo "FAILED: no free X display number"; exit 1; fi
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export QUELMIRE_DATA_DIR="$work/data"
export DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
unset WAYLAND_DISPLAY
fail() { echo "FAILED: $1"; exit 1; }
run() {  # run NAME: plays $work/NAME.script, output in $work/NAME.txt
  timeout 150 "$game" --content "$content" --script "$work/$1.script" --frames 4000 >"$work/$1.txt" 2>&1
  local rc=$?
  cat "$work/$1.txt"
  [ $rc -eq 0 ] || fail "$1: exit status $rc, expected 0"
}
key() { echo "$1 key-down $2"; echo "$(($1 + 2)) key-up $2"; }

# 1. Title -> Settings -> Controls -> the menu's "down" row, listening; N rebinds it.
{
  echo "0 wait-scene Title"
  echo "120 expect-selected Play"
  key 122 downArrow; key 130 downArrow; key 140 rightArrow
  echo "150 expect-selected Settings"
  key 152 enter
  echo "200 expect-selected Tab_General"
  key 202 rightArrow; key 210 rightArrow; key 220 rightArrow; key 230 rightArrow
  echo "240 expect-selected Tab_Controls"
  key 242 enter; key 250 downArrow
  echo "260 expect-selected deadzone"
  key 262 downArrow
  echo "270 expect-selected RebindControls"
  key 272 enter
  echo "320 expect-selected Tab_Keyboard"
  key 332 downArrow
  echo "340 expect-selected Row_Ingame/Move_up"
  key 342 rightArrow
  echo "350 expect-selected Row_UI/Navigate_up"
  key 352 downArrow
  echo "360 expect-selected Row_UI/Navigate_down"
  key 362 enter
  echo "370 expect-selected nothing"
  key 380 n
  echo "400 expect-selected Row_UI/Navigate_down"
  # N now moves the selection down; the Down arrow no longer does.
  key 410 n
  echo "420 expect-selected Row_UI/Navigate_left"
  key 430 downArrow
  echo "440 expect-selected Row_UI/Navigate_left"
  echo "460 close"
} >"$work/rebind.script"
run rebind
grep -q "Display: SDL2 window 1280x720 (video driver x11" "$work/rebind.txt" || fail "no 1280x720 window was opened"
grep -q "Selected: Row_UI/Navigate_left" "$work/rebind.txt" || fail "N did not move the selection"
grep -q '<Keyboard>/n' "$work/data/prefs.json" || fail "the rebind was not kept in the preferences"

# 2. A second start keeps N.
{
  echo "0 wait-scene Title"
  echo "120 expect-selected Play"
  key 122 n
  echo "132 expect-selected NewGame"
  key 140 downArrow
  echo "150 expect-selected NewGame"
  echo "160 close"
} >"$work/restart.script"
run restart

# 3. A saved size the display cannot show: refused, named, the window keeps its size.
save="$work/data/Saves/SaveData.json"
[ -f "$save" ] || fail "no save file to put a resolution in"
for f in "$save" "$save.bak"; do
  [ -f "$f" ] && sed -i 's/"resolutionWidth": [0-9]*/"resolutionWidth": 7680/; s/"resolutionHeight": [0-9]*/"resolutionHeight": 4320/' "$f"
done
{
  echo "0 wait-scene Title"
  echo "60 close"
} >"$work/refused.script"
run refused
grep -q "The display refused 7680x4320 windowed; keeping 1280x720" "$work/refused.txt" || fail "the saved 7680x4320 was not refused"
grep -q "Display: SDL2 window 1280x720" "$work/refused.txt" || fail "the window did not keep its size"
echo "PASSED"
