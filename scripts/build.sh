#!/usr/bin/env bash
# Configures and builds the project into build/ (or $KY_BUILD_DIR). Extra arguments go to CMake.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KY_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KY_BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$build" --parallel
