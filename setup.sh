#!/usr/bin/env bash
# Installs the Debian packages this game needs to build and run (and, with --tests, to run its
# tests), but only those that are missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libfreetype-dev libpng-dev libbz2-dev
  nlohmann-json3-dev libpugixml-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
  libgtest-dev libbenchmark-dev libcli11-dev fonts-dejavu-core fonts-wqy-microhei
)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(libcpp-httplib-dev xvfb xauth bzip2 clang-format)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
