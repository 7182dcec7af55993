#!/usr/bin/env bash
# Installs what is missing, builds KELDRA with its tests and runs them all with CTest.
# KELDRA_SANITIZE=1 builds and tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (with clang, in the tree scripts/fuzz.sh runs its targets from).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
jobs="$(nproc)"
# shellcheck source=scripts/trees.sh
. "$top/scripts/trees.sh"
if [ "${KELDRA_SANITIZE:-0}" = 1 ]; then
    build="${KELDRA_BUILD_DIR:-$top/build/asan}"
    sanitizer_tree "$top" "$build"
    # strndup is left to the system: libxkbcommon-x11 (the X11 keyboard setup of Qt's
    # xcb platform) reads a short buffer through it, which ASan would report as ours.
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_strndup=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp"
else
    build="${KELDRA_BUILD_DIR:-$top/build/tests}"
    test_tree "$top" "$build"
fi
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
cd "$build"
# Every test process keeps to folders of its own. To prove it, the suite runs
# with the home, configuration and data folders all pointing at one folder
# that every test process shares, and fails if anything was written there.
shared="$build/shared-home"
rm -rf "$shared"
mkdir -p "$shared"
export HOME="$shared" XDG_CONFIG_HOME="$shared/.config" XDG_DATA_HOME="$shared/.local/share"
# Tests that need a real X server run under Xvfb.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" --timeout 300
written="$(find "$shared" -mindepth 1)"
if [ -n "$written" ]; then
    echo "The tests wrote into the caller's home or configuration folders:" >&2
    echo "$written" >&2
    exit 1
fi
