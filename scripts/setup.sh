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
