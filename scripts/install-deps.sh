#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Does nothing when all are present,
# so `make play` and `make test` can call it every time. Uses sudo when not root.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  nlohmann-json3-dev libspdlog-dev libcli11-dev libpugixml-dev libsqlite3-dev uuid-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
