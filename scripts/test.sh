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

# The background program's threaded components once more under ThreadSanitizer.
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKY_WERROR=ON -DKY_SANITIZE=thread
cmake --build "$root/build-tsan" --parallel --target test_platform test_kymon test_kymon_ctrl test_kymon_shell \
    test_kymon_shell_ctrl test_kymon_signal
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
"$root/build-tsan/bin/test_platform" \
    --gtest_filter='WaitableEvent.*:SimulatedDriverTest.*:PendingDriverRequests.*:DeviceNotifier.*:EvdevDriverLink*:*ReaderFailure*'
"$root/build-tsan/bin/test_kymon" --gtest_filter='HidOutput.*'
"$root/build-tsan/bin/test_kymon_ctrl"
"$root/build-tsan/bin/test_kymon_shell"
"$root/build-tsan/bin/test_kymon_shell_ctrl"
"$root/build-tsan/bin/test_kymon_signal"
