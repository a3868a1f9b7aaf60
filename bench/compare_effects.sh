#!/usr/bin/env bash
# Times six effects side by side with ImageMagick and libvips on the same 3500 × 3500 picture and
# prints how many times faster (or slower) our implementation is: Gaussian blur (radius 10),
# median (3 × 3), colour matrix, twirl (a half turn), pixellate (8) and unsharp mask (2.5, 0.5).
#
#   bench/compare_effects.sh [BUILD_DIR]      # BUILD_DIR holds bench/bench_effects (build-effects)
#
# Installs Debian's imagemagick and libvips-tools when they are missing (apt-get as root, sudo
# otherwise). Each tool reads its own fast format (vips .v, ImageMagick's memory-mapped .mpc) from
# a scratch folder in memory. libvips must write its result, so the time of a plain copy is taken
# off; ImageMagick makes its result in memory and discards it (null:), less the time of reading
# the picture alone. What is compared is the work, not reading and writing files. Every time is the best of three runs;
# ours comes from bench_effects (Google Benchmark, in process, both cores). Wall-clock times are
# what the user waits; CPU times (all threads) are printed too, as they hold steadier when other
# work shares the machine.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-effects}
[[ -d $build ]] && build=$(cd "$build" && pwd)  # the work happens in a scratch folder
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

# Best of three runs of a command: "WALL_MS CPU_MS" (CPU of all its threads and children).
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

declare -A ours_wall ours_cpu
while read -r label wall cpu; do
  ours_wall[$label]=$wall
  ours_cpu[$label]=$cpu
done < <(QUORLITH_BENCH_PICTURE=$scratch/picture.png "$bench" --benchmark_filter='^compare/' \
           --benchmark_format=csv --benchmark_repetitions=3 2>/dev/null |
         awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); column[h] = i }; next }
                  { name = $1; gsub(/"/, "", name); split(name, n, "/") }
                  n[1] == "compare" && name !~ /_(mean|median|stddev|cv)$/ {
                    wall = $column["real_time"] + 0; cpu = $column["process_cpu_ms"] + 0
                    if (!(n[2] in bw) || wall < bw[n[2]]) bw[n[2]] = wall
                    if (!(n[2] in bc) || cpu < bc[n[2]]) bc[n[2]] = cpu }
                  END { for (k in bw) printf "%s %d %d\n", k, bw[k], bc[k] }')

# Work time: the command's time less the copy's, at least 1 ms.
work() { local t=$(($1 - $2)); ((t > 0)) || t=1; echo "$t"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1fx", a / (b > 0 ? b : 1) }'; }

read -r vips_copy_wall vips_copy_cpu < <(best vips copy picture.v out.v)
read -r im_copy_wall im_copy_cpu < <(best "$im" "${limits[@]}" picture.mpc null:)

rows=()
compare() {
  local label=$1 vips_times im_times
  shift
  vips_times=$(best "${@:1:$#-1}")
  # shellcheck disable=SC2086  # the ImageMagick options come as one word to be split
  im_times=$(best "$im" "${limits[@]}" picture.mpc ${!#} null:)
  local vw vc iw ic
  read -r vw vc <<<"$vips_times"
  read -r iw ic <<<"$im_times"
  rows+=("$label $(work "$vw" "$vips_copy_wall") $(work "$vc" "$vips_copy_cpu") $(work "$iw" "$im_copy_wall") $(work "$ic" "$im_copy_cpu")")
}
compare GaussianBlur vips gaussblur picture.v out.v 10 "-channel RGBA -blur 0x10"
compare Median vips rank picture.v out.v 3 3 4 "-statistic median 3x3"
compare ColorMatrix vips recomb picture.v out.v sepia.mat "-color-matrix 0.393,0.769,0.189,0.349,0.686,0.168,0.272,0.534,0.131"
compare Twirl vips_twirl "-swirl 180"
compare Pixellate vips_pixellate "-scale 12.5% -scale 800%"
compare UnsharpMask vips sharpen picture.v out.v --sigma 2.5 "-unsharp 0x2.5+0.5+0"

printf '\nWall-clock milliseconds (what the user waits), best of three:\n'
printf '%-13s %8s %8s %8s   %-12s %-12s\n' effect ours vips IM "vips / ours" "IM / ours"
for row in "${rows[@]}"; do
  read -r label vw vc iw ic <<<"$row"
  o=${ours_wall[$label]:-0}
  printf '%-13s %8s %8s %8s   %-12s %-12s\n' "$label" "$o" "$vw" "$iw" "$(ratio "$vw" "$o")" "$(ratio "$iw" "$o")"
done
printf '\nCPU milliseconds, all threads, best of three:\n'
printf '%-13s %8s %8s %8s   %-12s %-12s\n' effect ours vips IM "vips / ours" "IM / ours"
for row in "${rows[@]}"; do
  read -r label vw vc iw ic <<<"$row"
  o=${ours_cpu[$label]:-0}
  printf '%-13s %8s %8s %8s   %-12s %-12s\n' "$label" "$o" "$vc" "$ic" "$(ratio "$vc" "$o")" "$(ratio "$ic" "$o")"
done
echo "(taken off: vips copy ${vips_copy_wall} ms wall / ${vips_copy_cpu} ms CPU, ImageMagick read ${im_copy_wall} / ${im_copy_cpu};"
echo " the vips twirl includes building its coordinate map with vips arithmetic; load average: $(cut -d' ' -f1-3 /proc/loadavg))"
