#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
set -euo pipefail
packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    nlohmann-json3-dev rapidjson-dev libcjson-dev libsimpleini-dev libhidapi-dev libgtest-dev
    libudev-dev libevdev-dev libsodium-dev libarchive-dev
    qt6-svg-dev fonts-noto-cjk fonts-urw-base35
    xvfb xauth
)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Another package run (a fresh machine's automatic updates, say) may hold apt's locks for a while: wait
# for it instead of failing.
apt_wait=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${apt_wait[@]}" update
$SUDO apt-get "${apt_wait[@]}" install -y --no-install-recommends "${packages[@]}"
