#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need; only the missing ones.
# --web adds the browser build's: emscripten, the tools that unpack and prepare the libraries' Debian
# sources (scripts/web-deps.sh) and the browser the page is tested in.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libglm-dev nlohmann-json3-dev rapidjson-dev libcli11-dev
  libicu-dev libsqlite3-dev libzip-dev zipcmp zip
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libstb-dev libfreetype-dev fonts-dejavu-core
  libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri mesa-utils
  libyaml-cpp-dev libre2-dev libdeflate-dev fonts-roboto fonts-material-design-icons-iconfont
  xvfb xauth xdg-utils
)
if [ "${1:-}" = --web ]; then
  # unicode-data and python3-six: the pattern library's character tables are generated from them
  packages+=(emscripten nodejs dpkg-dev xz-utils bzip2 tcl chromium unicode-data python3-six zopfli)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "setup: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
