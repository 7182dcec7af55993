#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in the sanitizer tree of
# KELDRA_SANITIZE=1 scripts/test.sh, so after that run nothing is left to
# build) and runs each for a bounded time over a scratch copy of its seed
# corpus. Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
"$top/scripts/install-deps.sh"
build="${KELDRA_BUILD_DIR:-$top/build/asan}"
# shellcheck source=scripts/trees.sh
. "$top/scripts/trees.sh"
sanitizer_tree "$top" "$build"
cmake --build "$build" --target fuzz_all -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Allocation and free stacks are kept five frames deep (ASan's default is 30):
# a fault is found all the same and its own stack is printed in full, while
# unwinding on every allocation no longer takes a tenth of each run.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:malloc_context_size=5"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# One target per core at a time; each writes its own log, printed when it ends.
run_target() {
    local seeds="$1" name scratch artifacts log
    name="$(basename "$seeds")"
    scratch="$(mktemp -d)"
    artifacts="$build/fuzz-artifacts/$name"
    log="$build/fuzz-logs/$name.log"
    mkdir -p "$artifacts" "$build/fuzz-logs"
    if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 "$scratch" "$seeds" > "$log" 2>&1; then
        rm -rf "$scratch"
        return 0
    fi
    rm -rf "$scratch"
    return 1
}
report() {
    local name="$1" ok="$2" artifacts="$build/fuzz-artifacts/$1"
    echo "== fuzz_$name for ${seconds}s"
    cat "$build/fuzz-logs/$name.log"
    if [ "$ok" != 0 ]; then
        echo "fuzz_$name found a failure; the input is in $artifacts"
        for crash in "$artifacts"/*; do [ -f "$crash" ] && od -A x -t x1z "$crash" | head -40; done
    fi
    return 0
}
status=0
failed=()
parallel="$(nproc)"
declare -A running=()
wait_one() {
    local pid="" ok=0 name
    wait -n -p pid || ok=$?
    for name in "${!running[@]}"; do
        if [ "${running[$name]}" = "$pid" ]; then
            report "$name" "$ok"
            if [ "$ok" != 0 ]; then status=1; failed+=("$name"); fi
            unset "running[$name]"
        fi
    done
}
for seeds in "$top"/fuzz/corpus/*/; do
    while [ "${#running[@]}" -ge "$parallel" ]; do wait_one; done
    run_target "$seeds" &
    running["$(basename "$seeds")"]=$!
done
while [ "${#running[@]}" -gt 0 ]; do wait_one; done
# The failures once more at the very end, where a truncated log still shows them.
for name in "${failed[@]}"; do
    echo "== FAILED: fuzz_$name"
    grep -E "ERROR|SUMMARY|runtime error|Test unit written|#[0-9]+ 0x" "$build/fuzz-logs/$name.log" | head -40 || true
    for crash in "$build/fuzz-artifacts/$name"/*; do
        [ -f "$crash" ] && { echo "$crash"; od -A x -t x1z "$crash" | head -20; }
    done
done
[ "$status" = 0 ] && echo "All fuzz targets ran for ${seconds}s without a failure."
exit $status
