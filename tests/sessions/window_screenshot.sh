#!/usr/bin/env bash
# Takes a screenshot of the editor in a real window under Xvfb: a photo placed from the Templates
# panel through the file chooser, selected, pinched smaller with Ctrl-drag and turned by half a
# radian with Alt-drag, all with xdotool's mouse and keys. Not a CTest test: a way to look.
#   tests/sessions/window_screenshot.sh build/cli/quorlith window.png
# Needs the Debian packages xvfb, xdotool and imagemagick (for the photo and the screenshot).
set -euo pipefail
quorlith=$(realpath "$1")
out=$(realpath -m "$2")
work=$(mktemp -d)
export DISPLAY=:97
Xvfb "$DISPLAY" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
convert -size 800x600 gradient:'#FDB813'-'#1565C0' -fill '#2E7D32' -draw "ellipse 400,600 500,180 0,360" \
  -fill white -draw "circle 600,150 650,150" "$work/photo.jpg"
sleep 1
QUORLITH_HOME="$work/home" "$quorlith" --device iphone6 --zoom 1 --size 1080x1080 >/dev/null 2>&1 &
app=$!
trap 'kill $app $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 3
window=$(xdotool search --name '^Quorlith$' | while read -r w; do
  if xdotool getwindowgeometry "$w" | grep -q '375x667'; then echo "$w"; fi; done | head -1)
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep "${3:-0.8}"; }
drag() {  # modifier, from x, y, step in x
  xdotool mousemove --window "$window" "$2" "$3"; xdotool keydown "$1"; xdotool mousedown 1
  for i in $(seq 1 10); do xdotool mousemove --window "$window" $(($2 + i * $4)) "$3"; sleep 0.03; done
  xdotool mouseup 1; xdotool keyup "$1"; sleep 0.6
}
click 37 642          # the Templates tab
click 299 505         # its photo item
click 187 329 1.5     # "Photo Library" in the import prompt
chooser=$(xdotool search --name 'Choose a photo' | tail -1)
xdotool key --window "$chooser" ctrl+a
xdotool type --window "$chooser" --delay 10 "$work/photo.jpg"
xdotool key --window "$chooser" Return
sleep 1.5
click 37 642 1.2      # the tab again closes the panel; the photo stays selected
drag ctrl 187 309 -5  # 50 points to the left: a pinch that halves it
drag alt 187 309 6    # 60 points to the right: half a radian clockwise
import -window "$window" "$out"
echo "saved $out"
