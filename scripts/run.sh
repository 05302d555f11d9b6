#!/usr/bin/env bash
# Installs the packages, builds everything and starts the configurator.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
KY_BUILD_DIR="$root/build" "$root/scripts/build.sh"
if [ -x "$root/build/bin/ky" ]; then
    exec "$root/build/bin/ky" "$@"
fi
echo "Everything is built, but the configurator 'ky' is not there yet: nothing to start." >&2
