#!/usr/bin/env bash
# Installs the Debian packages that are missing, with sudo when not root;
# quiet when everything is there.
#   tools/install-deps.sh run    what building and running the game needs
#   tools/install-deps.sh test   that, and what the tests, benchmarks, tools
#                                and the package need (the default)
set -euo pipefail
run=(
  build-essential cmake pkg-config
  libbox2d-dev libsdl2-dev libsdl2-image-dev
)
test=(
  libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core librsvg2-bin
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick openbox wmctrl x11-xkb-utils
  valgrind
  dpkg-dev lintian
)
case "${1:-test}" in
  run) packages=("${run[@]}") ;;
  test) packages=("${run[@]}" "${test[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
