#!/usr/bin/env bash
# The project's test command: installs the packages, builds warning-free and runs the whole suite,
# then runs it once more under AddressSanitizer + UndefinedBehaviorSanitizer, and the threaded
# components once more under ThreadSanitizer.
#
# Build time is most of CI's time, so every build compiles its sources in batches (unity build); the
# plain build is optimised without debug information; the sanitizer builds keep line tables only (-g1,
# enough for the sanitizers' reports) and build only what they run. scripts/build.sh, the developers'
# build, compiles each file on its own (with precompiled headers), which also checks each file's includes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

KY_BUILD_DIR="$root/build" KY_BUILD_TYPE=Release "$root/scripts/build.sh" -DKY_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs"

sanitizer_build() { # build dir, sanitizers, further CMake arguments
    local dir="$1" sanitize="$2"
    shift 2
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
        -DCMAKE_UNITY_BUILD=ON -DKY_BUILD_TOOLS=OFF -DKY_WERROR=ON -DKY_SANITIZE="$sanitize" "$@"
}

sanitizer_build "$root/build-asan" address,undefined
cmake --build "$root/build-asan" --parallel
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
    ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs"

# The background program's threaded components once more under ThreadSanitizer.
sanitizer_build "$root/build-tsan" thread
cmake --build "$root/build-tsan" --parallel --target test_platform test_kymon test_kymon_ctrl test_kymon_shell \
    test_kymon_shell_ctrl test_kymon_signal
tsan_tests() { # label of the test executable, then ctest's further arguments
    local label="$1"
    shift
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
        ctest --test-dir "$root/build-tsan" --output-on-failure --parallel "$jobs" -L "^$label\$" --no-tests=error "$@"
}
tsan_tests test_platform -R 'WaitableEvent\.|SimulatedDriverTest\.|PendingDriverRequests\.|DeviceNotifier\.|EvdevDriverLink|ReaderFailure'
tsan_tests test_kymon -R '^HidOutput\.'
for label in test_kymon_ctrl test_kymon_shell test_kymon_shell_ctrl test_kymon_signal; do
    tsan_tests "$label"
done
