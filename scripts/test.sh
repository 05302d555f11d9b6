#!/usr/bin/env bash
# The project's test command: installs the packages, builds warning-free and runs the whole suite,
# then runs it once more under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen

KY_BUILD_DIR="$root/build" "$root/scripts/build.sh" -DKY_WERROR=ON
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"

KY_BUILD_DIR="$root/build-asan" KY_BUILD_TYPE=Debug "$root/scripts/build.sh" -DKY_WERROR=ON -DKY_SANITIZE=address,undefined
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
    ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$(nproc)"
