# Shared by scripts/run and scripts/test: install what is missing, then build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
# The AddressSanitizer + UndefinedBehaviorSanitizer build (scripts/test-asan).
BUILD_ASAN="$ROOT/build-asan"

# Build and run needs of the program.
PAKIETY_PROGRAMU=(cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-pdf-dev qt6-multimedia-dev libgl-dev
  fonts-dejavu-core fonts-liberation2 qt6-translations-l10n qt6-serialport-dev
  libqt6sql6-sqlite libqt6sql6-psql libpq-dev libboost-math-dev
  libpoppler-qt6-dev libtesseract-dev tesseract-ocr-eng tesseract-ocr-pol
  libqpdf-dev libxlsxwriter-dev)
# Extra needs of the tests: fixtures, the end-to-end run and the package check.
PAKIETY_TESTOW=(qpdf ghostscript imagemagick xvfb xdotool xauth libxcb1-dev poppler-utils dpkg-dev file desktop-file-utils libxml2-utils shared-mime-info postgresql openssl fuse3 libfuse3-dev)
# Building the Debian package: dpkg-shlibdeps computes its dependencies, on
# the files that `file` tells to be programs and libraries.
PAKIETY_PAKIETU=(dpkg-dev file)

zainstaluj() {
  local brak=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || brak+=("$p")
  done
  [ ${#brak[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Instalacja pakietów: ${brak[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${brak[@]}"
}

# skonfiguruj [folder [cmake options...]]: configures the folder once (the
# normal build by default).
skonfiguruj() {
  local folder="${1:-$BUILD}"
  [ $# -gt 0 ] && shift
  if [ ! -f "$folder/build.ninja" ]; then
    # A folder configured for another generator cannot be reused.
    rm -f "$folder/CMakeCache.txt"
    cmake -S "$ROOT" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  fi
}

# zbuduj [folder [cmake options...]]: configures the folder once, then
# builds everything in it.
zbuduj() {
  skonfiguruj "$@"
  cmake --build "${1:-$BUILD}" --parallel "$(nproc)"
}
