#!/usr/bin/env bash
# Times six effects side by side with ImageMagick and libvips on the same 3500 × 3500 picture and
# prints how many times faster (or slower) our implementation is: Gaussian blur (radius 10),
# median (3 × 3), colour matrix, twirl (a half turn), pixellate (8) and unsharp mask (2.5, 0.5).
#
#   bench/compare_effects.sh [BUILD_DIR]      # BUILD_DIR holds bench/bench_effects (build-effects)
#
# Installs Debian's imagemagick and libvips-tools when they are missing (apt-get as root, sudo
# otherwise). Each tool works on its own fast format (vips .v, ImageMagick .mpc) in a scratch
# folder in memory, and the time of a plain copy in the same format is taken off, so what is
# compared is the work, not reading and writing files. Every time is the best of three runs;
# ours comes from bench_effects (Google Benchmark, in process, both cores).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-effects}
bench=$build/bench/bench_effects
[[ -x $bench ]] || { echo "no $bench: build the bench_effects target first" >&2; exit 2; }

install_tools() {
  local missing=()
  command -v vips >/dev/null || missing+=(libvips-tools)
  command -v convert-im6.q16 >/dev/null || command -v magick >/dev/null || missing+=(imagemagick)
  ((${#missing[@]})) || return 0
  local sudo=
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  echo "installing ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}
install_tools

# The real ImageMagick, not a wrapper that may be earlier on the PATH.
if command -v convert-im6.q16 >/dev/null; then im=convert-im6.q16; else im="magick"; fi
limits=(-limit memory 4GiB -limit map 8GiB -limit area 1GP -limit thread 2)

scratch=$(mktemp -d "${TMPDIR:-/dev/shm}/quorlith-compare.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# The picture: a photo-like plasma, opaque RGBA.
"$im" "${limits[@]}" -seed 7 -size 3500x3500 plasma:fractal -blur 0x1 -alpha set PNG32:picture.png
vips copy picture.png picture.v
"$im" "${limits[@]}" picture.png picture.mpc

# Best of three wall-clock times of a command, in milliseconds.
best() {
  local best_ms=
  for _ in 1 2 3; do
    local start end ms
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    if [[ -z $best_ms || $ms -lt $best_ms ]]; then best_ms=$ms; fi
  done
  echo "$best_ms"
}

vips_copy=$(best vips copy picture.v out.v)
im_copy=$(best "$im" "${limits[@]}" picture.mpc out.mpc)

printf '4 4\n0.393 0.769 0.189 0\n0.349 0.686 0.168 0\n0.272 0.534 0.131 0\n0 0 0 1\n' > sepia.mat

# libvips has no swirl: the twirl's source coordinates are built with vips arithmetic, as a
# script of vips commands would, and the picture resampled through them with mapim.
vips_twirl() {
  local c=1749.5 r=1750
  vips xyz xy.v 3500 3500
  vips linear xy.v d.v 1 -$c
  vips extract_band d.v dx.v 0
  vips extract_band d.v dy.v 1
  vips multiply dx.v dx.v dx2.v
  vips multiply dy.v dy.v dy2.v
  vips add dx2.v dy2.v r2.v
  vips math2_const r2.v dist.v pow 0.5
  vips linear dist.v t.v "$(awk -v r=$r 'BEGIN { printf "%.12f", -1 / r }')" 1
  vips abs t.v ta.v
  vips add t.v ta.v t2.v              # 2·max(t, 0)
  vips multiply t2.v t2.v t4.v        # 4·max(t, 0)²
  vips linear t4.v theta.v 45 0       # degrees: 180·max(t, 0)²
  vips math theta.v cos.v cos
  vips math theta.v sin.v sin
  vips multiply cos.v dx.v a.v
  vips multiply sin.v dy.v b.v
  vips subtract a.v b.v sx0.v
  vips multiply sin.v dx.v e.v
  vips multiply cos.v dy.v f.v
  vips add e.v f.v sy0.v
  vips linear sx0.v sx.v 1 $c
  vips linear sy0.v sy.v 1 $c
  vips bandjoin "sx.v sy.v" index.v
  vips mapim picture.v out.v index.v
}
vips_pixellate() { vips shrink picture.v small.v 8 8 && vips zoom small.v out.v 8 8; }

declare -A ours
while IFS=, read -r name _ real _; do
  name=${name//\"/}
  [[ $name == compare/* ]] || continue
  ours[${name#compare/}]=${real%.*}
done < <(QUORLITH_BENCH_PICTURE=$scratch/picture.png "$bench" --benchmark_filter='^compare/' \
           --benchmark_format=csv --benchmark_repetitions=3 --benchmark_report_aggregates_only=false 2>/dev/null |
         awk -F, 'NR > 1 && $1 !~ /_(mean|median|stddev|cv)"?$/ { split($1, n, "/"); key = n[1] "/" n[2];
                  if (!(key in best) || $3 + 0 < best[key] + 0) best[key] = $3 } END { for (k in best) print k ",0," best[k] ",0" }')

work() { local t=$(( $1 - $2 )); ((t > 0)) || t=1; echo "$t"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }

printf '%-13s %9s %9s %9s   %-16s %-16s\n' effect "ours ms" "vips ms" "IM ms" "vips / ours" "IM / ours"
report() {
  local label=$1 vips_ms=$2 im_ms=$3
  local o=${ours[$label]:-0}
  [[ $o -gt 0 ]] || o=1
  printf '%-13s %9s %9s %9s   %-16s %-16s\n' "$label" "$o" "$vips_ms" "$im_ms" "$(ratio "$vips_ms" "$o")x" "$(ratio "$im_ms" "$o")x"
}
report GaussianBlur "$(work "$(best vips gaussblur picture.v out.v 10)" "$vips_copy")" \
  "$(work "$(best "$im" "${limits[@]}" picture.mpc -channel RGBA -blur 0x10 out.mpc)" "$im_copy")"
report Median "$(work "$(best vips rank picture.v out.v 3 3 4)" "$vips_copy")" \
  "$(work "$(best "$im" "${limits[@]}" picture.mpc -statistic median 3x3 out.mpc)" "$im_copy")"
report ColorMatrix "$(work "$(best vips recomb picture.v out.v sepia.mat)" "$vips_copy")" \
  "$(work "$(best "$im" "${limits[@]}" picture.mpc -color-matrix '0.393 0.769 0.189 0.349 0.686 0.168 0.272 0.534 0.131' out.mpc)" "$im_copy")"
report Twirl "$(work "$(best vips_twirl)" "$vips_copy")" \
  "$(work "$(best "$im" "${limits[@]}" picture.mpc -swirl 180 out.mpc)" "$im_copy")"
report Pixellate "$(work "$(best vips_pixellate)" "$vips_copy")" \
  "$(work "$(best "$im" "${limits[@]}" picture.mpc -scale 12.5% -scale 800% out.mpc)" "$im_copy")"
report UnsharpMask "$(work "$(best vips sharpen picture.v out.v --sigma 2.5)" "$vips_copy")" \
  "$(work "$(best "$im" "${limits[@]}" picture.mpc -unsharp 0x2.5+0.5+0 out.mpc)" "$im_copy")"
echo "(copy baselines taken off: vips ${vips_copy} ms, ImageMagick ${im_copy} ms; vips twirl includes building its coordinate map)"
