#!/usr/bin/env bash
# A headless run without --frames runs until told to stop; SIGINT or SIGTERM
# must take the game's own quit path and end with exit 0.
#   quit-signal-test.sh GAME SIGNAL WORK_DIR
set -u
game=$1 signal=$2 work=$3
mkdir -p "$work"
out="$work/output-$signal.txt"
export QUELMIRE_DATA_DIR="$work/data-$signal"
"$game" --headless >"$out" 2>&1 &
pid=$!
fail() { cat "$out"; echo "FAILED: $1"; kill -KILL $pid 2>/dev/null; exit 1; }
for _ in $(seq 1 600); do grep -q "Running headless" "$out" && break; sleep 0.1; done
grep -q "Running headless" "$out" || fail "the game did not start"
sleep 0.5
kill -0 $pid 2>/dev/null || fail "the run ended by itself before the signal"
kill -"$signal" $pid
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still running 10 s after SIG$signal"
wait $pid
rc=$?
cat "$out"
[ $rc -eq 0 ] || fail "exit status $rc, expected 0"
grep -q "Received SIG$signal; quitting" "$out" || fail "the signal was not taken as a quit"
grep -q "Quit notification sent" "$out" || fail "no quit notification"
echo "PASSED"
