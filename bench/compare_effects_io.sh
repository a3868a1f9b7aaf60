#!/usr/bin/env bash
# Times whole processes, reading a 3500 × 3500 PNG, applying one cheap effect and writing a PNG,
# side by side with ImageMagick's convert writing at the same zlib level (-quality 45: level 4 with
# adaptive row filters), and prints how many times faster ours is. What a person waits for when the
# effect is cheap is reading and writing the picture, so that is what this compares:
#   ColorMatrix   a sepia colour matrix (quorlith CIColorMatrix, convert -color-matrix)
#   GaussianBlur  radius 10 (quorlith CIGaussianBlur, convert -channel RGBA -blur 0x10)
#   Pixellate     blocks of 8 (quorlith CIPixellate, convert -scale 12.5% -scale 800%)
#
#   bench/compare_effects_io.sh [BUILD_DIR]      # BUILD_DIR holds cli/quorlith (build)
#
# Installs Debian's imagemagick when it is missing (apt-get as root, sudo otherwise). Both write
# 8-bit RGBA (PNG32: for convert, which would otherwise drop the alpha of an opaque picture). Every
# time is the best of three runs of the whole command, in a scratch folder in memory, both as
# wall-clock and as CPU time of all threads; the sizes of the files written are printed beside them.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[[ -d $build ]] && build=$(cd "$build" && pwd)  # the work happens in a scratch folder
quorlith=$build/cli/quorlith
[[ -x $quorlith ]] || { echo "no $quorlith: build the quorlith target first" >&2; exit 2; }

if ! command -v convert-im6.q16 >/dev/null && ! command -v magick >/dev/null; then
  sudo=
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  echo "installing imagemagick" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq imagemagick >/dev/null
fi
# The real ImageMagick, not a wrapper that may be earlier on the PATH.
if command -v convert-im6.q16 >/dev/null; then im=convert-im6.q16; else im="magick"; fi
limits=(-limit memory 4GiB -limit map 8GiB -limit area 1GP -limit thread 2)

scratch=$(mktemp -d "${TMPDIR:-/dev/shm}/quorlith-compare-io.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
export QT_QPA_PLATFORM=offscreen HOME=$scratch/home
mkdir -p "$HOME"

# The picture: a photo-like plasma, opaque RGBA, written at the same level both read.
"$im" "${limits[@]}" -seed 7 -size 3500x3500 plasma:fractal -blur 0x1 -alpha set -quality 45 PNG32:picture.png

# Best of three runs of a command: "WALL_MS CPU_MS" (CPU of all its threads).
best() {
  local best_wall= best_cpu=
  for _ in 1 2 3; do
    local TIMEFORMAT='%3R %3U %3S' times wall cpu
    times=$( { time "$@" >/dev/null 2>&1; } 2>&1 | tail -1)
    read -r wall cpu < <(awk -v t="$times" 'BEGIN { split(t, a, " "); printf "%d %d\n", a[1] * 1000, (a[2] + a[3]) * 1000 }')
    if [[ -z $best_wall || $wall -lt $best_wall ]]; then best_wall=$wall; fi
    if [[ -z $best_cpu || $cpu -lt $best_cpu ]]; then best_cpu=$cpu; fi
  done
  echo "$best_wall $best_cpu"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / (b > 0 ? b : 1) }'; }

sepia=(--set inputRVector=0.393,0.769,0.189,0 --set inputGVector=0.349,0.686,0.168,0
       --set inputBVector=0.272,0.534,0.131,0)
rows=()
compare() {
  local label=$1 effect=$2 im_ops=$3
  shift 3
  local ours theirs
  ours=$(best "$quorlith" effects apply "$effect" picture.png ours.png "$@")
  "$quorlith" effects apply "$effect" picture.png ours.png "$@" >/dev/null || { echo "quorlith failed on $label" >&2; exit 1; }
  # shellcheck disable=SC2086  # the ImageMagick options come as one word to be split
  theirs=$(best "$im" "${limits[@]}" picture.png $im_ops -quality 45 PNG32:theirs.png)
  rows+=("$label $ours $theirs $(stat -c %s ours.png) $(stat -c %s theirs.png)")
}
compare ColorMatrix CIColorMatrix "-color-matrix 0.393,0.769,0.189,0.349,0.686,0.168,0.272,0.534,0.131" "${sepia[@]}"
compare GaussianBlur CIGaussianBlur "-channel RGBA -blur 0x10" --set inputRadius=10
compare Pixellate CIPixellate "-scale 12.5% -scale 800%" --set inputScale=8

printf '\nWhole process, read PNG + effect + write PNG, milliseconds, best of three (wall-clock is\n'
printf 'what the user waits; CPU, all threads, holds steadier when other work shares the machine):\n'
printf '%-13s %8s %8s %-10s %8s %8s %-10s %12s %12s\n' effect "ours" "IM" "IM / ours" "ours CPU" "IM CPU" "IM / ours" \
  "ours bytes" "IM bytes"
for row in "${rows[@]}"; do
  read -r label ow oc tw tc ours_bytes theirs_bytes <<<"$row"
  printf '%-13s %8s %8s %-10s %8s %8s %-10s %12s %12s\n' "$label" "$ow" "$tw" "$(ratio "$tw" "$ow")" "$oc" "$tc" \
    "$(ratio "$tc" "$oc")" "$ours_bytes" "$theirs_bytes"
done
echo "(input $(stat -c %s picture.png) bytes; load average: $(cut -d' ' -f1-3 /proc/loadavg))"
