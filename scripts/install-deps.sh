#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Does nothing when all are present,
# so `make play` and `make test` can call it every time. Uses sudo when not root.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  nlohmann-json3-dev libspdlog-dev libcli11-dev libpugixml-dev libsqlite3-dev uuid-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbox2d-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev
  # the interface faces: reading text, titles and buttons, and their partner for Chinese, Japanese and Korean
  fonts-dejavu-core fonts-comfortaa fonts-noto-cjk
  libopenal-dev libsndfile1-dev libtweeny-dev librsvg2-dev
  xvfb xauth
  gnuplot-nox
  locales
)

# The number-parsing tests also run under a comma-decimal locale, which must exist on the machine.
ensure_test_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "install-deps: could not make the de_DE.UTF-8 locale" >&2
}

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
  ensure_test_locale
  exit 0
fi

if [[ ${#sudo[@]} -gt 0 ]] && ! command -v sudo >/dev/null; then
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
ensure_test_locale
