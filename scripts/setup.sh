# Sourced by scripts/run and scripts/test: installs the Debian packages the
# build needs when any is missing, then offers the configure/build helper.
set -euo pipefail

PVX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PVX_PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-serialport-dev
  libproj-dev proj-data proj-bin libshp-dev
  libgtest-dev libgmock-dev
  gdal-bin libxml2-utils fonts-liberation2 xvfb xauth locales procps
  clang libclang-rt-14-dev lld
  qt6-translations-l10n emf2svg
  openbox xdotool imagemagick x11-utils libxcb1-dev
)

pvx_install_packages() {
  local missing=()
  local p
  for p in "${PVX_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The tests check that number formatting ignores a German decimal comma in
# the process locale, so that locale must exist.
pvx_german_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || echo "warning: could not create the de_DE.UTF-8 locale"
}

# pvx_build BUILD_DIR BUILD_TYPE [extra cmake args...]
pvx_build() {
  local dir=$1 type=$2
  shift 2
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
  # Paths inside the tree are hashed relative to it, so clones and work trees
  # in other folders share one cache.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PVX_ROOT}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
  cmake -S "$PVX_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)" 2>&1 | tee "$dir/build.log"
}

# The one sanitized build that scripts/test and scripts/fuzz share, in
# build/check: clang with AddressSanitizer, UndefinedBehaviorSanitizer and
# libFuzzer's coverage, so that every library is compiled once for both the
# tests and the fuzz targets (only the targets link libFuzzer's main, see
# tests/fuzz/CMakeLists.txt). Calls through Qt's function tables and its
# downcasts are not ours to check. Line tables are all a report's stack
# needs; lld links the large sanitized programs in a third of the time.
PVX_CHECK_DIR="$PVX_ROOT/build/check"

# pvx_check_build LOG [TARGET]: configures the shared build and builds the
# target (default: everything), the compiler's output also in LOG.
pvx_check_build() {
  local log=$1
  shift
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PVX_ROOT}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
  local flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-sanitize=function,vptr"
  flags="$flags -fno-omit-frame-pointer -O1 -gline-tables-only"
  cmake -S "$PVX_ROOT" -B "$PVX_CHECK_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Check \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined -fuse-ld=lld" \
    -DPVX_TESTS=ON -DPVX_BENCH=ON -DPVX_FUZZ=ON >/dev/null
  local target=()
  [ $# -gt 0 ] && target=(--target "$@")
  cmake --build "$PVX_CHECK_DIR" "${target[@]}" --parallel "$(nproc)" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}

# pvx_quiet_build LOG: fails, naming them, when the compiler or linker gave
# warnings in the build log. The builds of CI are held warning-free this
# way rather than with -Werror, so that their commands, and the compiler
# cache, stay those of everyone's builds.
pvx_quiet_build() {
  local log=$1
  if grep -q 'warning:' "$log"; then
    echo "The build gave warnings (all of them in $log):"
    grep 'warning:' "$log" | sort -u | head -n 40
    return 1
  fi
}
