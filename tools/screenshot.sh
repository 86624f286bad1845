#!/usr/bin/env bash
# Takes the README's pictures of the window: builds the program, runs it on a
# virtual X display with a window manager and a CJK font, presses 开始摘要 on
# the default article and saves the window with its frame: in a light palette
# as docs/screenshot.png and in a dark one as docs/screenshot-dark.png.
#
#   tools/screenshot.sh                 # both README pictures
#   tools/screenshot.sh FILE [OPTIONS]  # one picture
#
# OPTIONS: --dark (a dark palette), --maximised, --screen WxH (default
# 1024x768), --scale N (QT_SCALE_FACTOR). For example, every control of the
# maximised window at a scale factor of 2 on a small laptop's screen:
#
#   tools/screenshot.sh /tmp/scale2.png --maximised --screen 1366x768 --scale 2
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
abrivo_require_packages g++ cmake ninja-build qt6-base-dev xvfb openbox fonts-wqy-zenhei

build=build/screenshot
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DABRIVO_BUILD_CLI=OFF -DABRIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target abrivo

# shot FILE [OPTIONS]: one picture on a display of its own.
shot() {
  local out=$1 screen=1024x768 scale=1 args=()
  shift
  while [ $# -gt 0 ]; do
    case $1 in
      --dark) args+=(--dark-palette) ;;
      --maximised) args+=(--maximised) ;;
      --screen) screen=$2; shift ;;
      --scale) scale=$2; shift ;;
      *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
  done
  # Xvfb picks a free display number and writes it to fd 3.
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$display_file" 2>/dev/null &
  local xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
  done
  [ -s "$display_file" ] || { echo "Xvfb did not start" >&2; kill "$xvfb_pid"; exit 1; }
  local display=":$(cat "$display_file")"
  rm -f "$display_file"
  DISPLAY=$display openbox >/dev/null 2>&1 &
  local wm_pid=$!
  sleep 1  # openbox takes the screen before the window maps
  mkdir -p "$(dirname "$out")"
  local status=0
  DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale \
    "$build/app/abrivo" --run-and-screenshot "$out" "${args[@]}" || status=$?
  kill "$wm_pid" "$xvfb_pid" 2>/dev/null || true
  wait "$wm_pid" "$xvfb_pid" 2>/dev/null || true
  [ $status -eq 0 ] || exit $status
  echo "Wrote $out"
}

if [ $# -eq 0 ]; then
  shot docs/screenshot.png
  shot docs/screenshot-dark.png --dark
else
  shot "$@"
fi
