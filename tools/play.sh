#!/usr/bin/env bash
# Starts the game; without a display it says how to run it anyway.
bin="$1"; shift
for a in "$@"; do [ "$a" = "--headless" ] && exec "$bin" "$@"; done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tarvolt needs a display to open its window, and none is set (DISPLAY is empty)." >&2
  echo "Run it under a virtual display:  xvfb-run -a -s '-screen 0 1280x720x24' $bin $*" >&2
  echo "or without a window:             make play ARGS=\"--headless --frames 600\"" >&2
  exit 1
fi
exec "$bin" "$@"
