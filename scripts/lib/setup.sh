# Shared by scripts/test and scripts/play: installs what the build needs, then configures and builds.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
preset=${SPRINKLE_PRESET:-default}

packages=(cmake ninja-build g++ pkg-config ccache
  libsdl2-dev libsdl2-mixer-dev libpixman-1-dev libpng-dev libfreetype-dev libplist-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev openjdk-17-jdk-headless
  lame espeak-ng fonts-dejavu-core xvfb xauth)
# The fuzz targets need clang and its libFuzzer runtime.
if [ "$preset" = fuzz ]; then packages+=(clang libclang-rt-14-dev); fi

install_missing_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  cd "$root"
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/sprinkle-ccache}
  export CCACHE_BASEDIR=$root
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" "$@"
}
