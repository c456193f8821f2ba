# Sourced by the window tests: starts a virtual X server on a free display
# number in FIRST..LAST, stops it when the test exits, and points SDL and the
# game's data folder at it.
#   start_xvfb FIRST LAST WORK_DIR
start_xvfb() {
  local first=$1 last=$2 work=$3 n
  display=""
  for n in $(seq "$first" "$last"); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  if [ -z "$display" ]; then echo "FAILED: no free X display number"; exit 1; fi
  Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  export QUELMIRE_DATA_DIR="$work/data"
  export DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
  # Without this SDL backs the software renderer's window with a GL texture,
  # and the GL driver's worker threads, still alive at exit, can crash the
  # leak checker's own scan.
  export SDL_FRAMEBUFFER_ACCELERATION=0
  unset WAYLAND_DISPLAY
}
