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
. "$(dirname "$0")/xvfb-session.sh"
start_xvfb 131 170 "$work"
fail() { echo "FAILED: $1"; exit 1; }
run() {  # run NAME: plays $work/NAME.script, output in $work/NAME.txt
  timeout 400 "$game" --content "$content" --script "$work/$1.script" --frames 4000 >"$work/$1.txt" 2>&1
  local rc=$?
  cat "$work/$1.txt"
  [ $rc -eq 0 ] || fail "$1: exit status $rc, expected 0"
}
key() { echo "$1 key-down $2"; echo "$(($1 + 2)) key-up $2"; }

# The title's opening animation takes a keypress to skip: wait it out first.
# 1. Title -> Settings -> Controls -> the menu's "down" row, listening; N rebinds it.
{
  echo "0 wait-scene Title"
  echo "420 expect-selected Play"
  key 422 downArrow; key 430 downArrow; key 436 downArrow; key 440 rightArrow
  echo "450 expect-selected Settings"
  key 452 enter
  echo "500 expect-selected Tab_General"
  key 502 rightArrow; key 510 rightArrow; key 520 rightArrow; key 530 rightArrow
  echo "540 expect-selected Tab_Controls"
  key 542 enter; key 550 downArrow
  echo "560 expect-selected deadzone"
  key 562 downArrow
  echo "570 expect-selected RebindControls"
  key 572 enter
  echo "620 expect-selected Tab_Keyboard"
  key 632 downArrow
  echo "640 expect-selected Row_Ingame/Move_up"
  key 642 rightArrow
  echo "650 expect-selected Row_UI/Navigate_up"
  key 652 downArrow
  echo "660 expect-selected Row_UI/Navigate_down"
  key 662 enter
  echo "670 expect-selected nothing"
  key 680 n
  echo "700 expect-selected Row_UI/Navigate_down"
  # N now moves the selection down; the Down arrow no longer does.
  key 710 n
  echo "720 expect-selected Row_UI/Navigate_left"
  key 730 downArrow
  echo "740 expect-selected Row_UI/Navigate_left"
  echo "760 close"
} >"$work/rebind.script"
run rebind
grep -q "Display: SDL2 window 1280x720 (video driver x11" "$work/rebind.txt" || fail "no 1280x720 window was opened"
grep -q "Selected: Row_UI/Navigate_left" "$work/rebind.txt" || fail "N did not move the selection"
grep -q '<Keyboard>/n' "$work/data/prefs.json" || fail "the rebind was not kept in the preferences"

# 2. A second start keeps N.
{
  echo "0 wait-scene Title"
  echo "420 expect-selected Play"
  key 422 n
  echo "432 expect-selected Highscores"
  key 440 downArrow
  echo "450 expect-selected Highscores"
  echo "460 close"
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
