# Shared by scripts/run and scripts/test: install what is missing, then build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"

# Build and run needs of the program.
PAKIETY_PROGRAMU=(cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-pdf-dev qt6-multimedia-dev libgl-dev
  fonts-dejavu-core fonts-liberation2 qt6-translations-l10n)
# Extra needs of the tests: fixtures and the end-to-end run.
PAKIETY_TESTOW=(qpdf xvfb xdotool xauth poppler-utils)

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

zbuduj() {
  if [ ! -f "$BUILD/build.ninja" ]; then
    # A folder configured for another generator cannot be reused.
    rm -f "$BUILD/CMakeCache.txt"
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$BUILD" --parallel "$(nproc)"
}
