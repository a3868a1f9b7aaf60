#!/usr/bin/env bash
# Installs the Debian 12 packages Quorlith builds and runs with, only those that are missing.
# A second run costs a dpkg query and nothing else.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config
  # libraries
  qt6-base-dev qt6-svg-dev qt6-base-dev-tools libgl-dev
  libopencv-core-dev libopencv-imgproc-dev libopencv-photo-dev
  # red-eye correction looks for faces and eyes first: OpenCV's object detection and the
  # face and eye cascades it ships as data
  libopencv-objdetect-dev opencv-data
  libplist-dev libplist++-dev
  # vector animations (the gallery's looping pictures)
  librlottie-dev
  # PNG pictures: libspng reads them, libdeflate compresses them (libpng only for the benchmark's floor)
  libspng-dev libdeflate-dev zlib1g-dev libpng-dev
  # build-time artwork: icon font and SVG icons drawn into the app's pictures
  # (and public-domain clip art for the brand designs)
  fonts-material-design-icons-iconfont bootstrap-icons openclipart-svg
  # the drawing panel's stamp brushes start from the public-domain brush tips of Krita's bundles
  krita-data
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # fonts: Liberation and TeX Gyre Heros stand in for the phone's Helvetica family; the rest
  # give the font wheel its sans, serif, display, script, hand-written and mono faces and the
  # phone's other families their look-alikes (docs/fonts.md lists them with their licences)
  fonts-dejavu-core fonts-liberation2 fonts-texgyre fontconfig
  fonts-noto-color-emoji fonts-urw-base35 fonts-comic-neue fonts-lato fonts-linuxlibertine fonts-cabin
  fonts-open-sans fonts-quicksand fonts-adf-gillius fonts-beteckna
  fonts-ebgaramond fonts-roboto-slab fonts-oldstandard fonts-adf-baskervald fonts-gfs-didot
  fonts-bebas-neue fonts-lobster fonts-comfortaa
  fonts-dancingscript fonts-kaushanscript fonts-kristi fonts-humor-sans
  fonts-gnutypewriter fonts-inconsolata
  # the feedback mail goes through the desktop's mail handler
  xdg-utils
  # reading exported PDFs back in tests (page size, rendering, text and fonts)
  poppler-utils
  # the camera: Qt Multimedia finds the video inputs; GStreamer's base and good plugins read
  # a V4L2 camera and convert its frames for Qt's video sink
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # headless window for screenshots and GUI checks
  xvfb xauth
)

# Callers may ask for more (scripts/fuzz.sh adds clang).
read -r -a extra <<< "${QUORLITH_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: these Debian packages are missing and neither root nor sudo is available:" >&2
  echo "  ${missing[*]}" >&2
  echo "setup: install them (apt-get install ${missing[*]}) and run again." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  "${as_root[@]}" apt-get update
  "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
