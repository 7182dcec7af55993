#!/usr/bin/env bash
# Builds a tree from scratch without the compiler cache and tells where the
# time goes: the wall time of the whole build, the ten slowest compile steps
# and the ten slowest links (from Ninja's log), then the rebuild after one
# source file of the model library is touched.
#
# Usage: scripts/build-times.sh [tests|asan|release] [BUILD_DIR]
#   tests    the tree of scripts/test.sh (default)
#   asan     the sanitizer and fuzz tree of KELDRA_SANITIZE=1 scripts/test.sh
#   release  the plain Release build (cmake -DCMAKE_BUILD_TYPE=Release) with its tests
# BUILD_DIR defaults to a new folder under build/times/; it is emptied first.
# KELDRA_TOUCH names the file touched for the rebuild (default src/model/figures/Line.cpp).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-tests}"
build="${2:-$top/build/times/$kind}"
touched="${KELDRA_TOUCH:-src/model/figures/Line.cpp}"
"$top/scripts/install-deps.sh"
# shellcheck source=scripts/trees.sh
. "$top/scripts/trees.sh"
export CCACHE_DISABLE=1
rm -rf "$build"
mkdir -p "$build"

seconds() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

t0="$(seconds)"
case "$kind" in
    tests) test_tree "$top" "$build" ;;
    asan) sanitizer_tree "$top" "$build" ;;
    release) release_tree "$top" "$build" ;;
    *) echo "build-times.sh: unknown tree '$kind' (tests, asan or release)" >&2; exit 2 ;;
esac >/dev/null
t1="$(seconds)"
if [ "$kind" = asan ]; then
    cmake --build "$build" --target all fuzz_all -j "$(nproc)" >"$build/build.log" 2>&1 || { tail -40 "$build/build.log"; exit 1; }
else
    cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1 || { tail -40 "$build/build.log"; exit 1; }
fi
t2="$(seconds)"

# Ninja's log: start and end in milliseconds, then the output. Objects and
# precompiled headers are compile steps; libraries and programs are links.
steps="$(awk -F'\t' '!/^#/ { print $2 - $1 "\t" $4 }' "$build/.ninja_log")"
compiles="$(printf '%s\n' "$steps" | grep -E '\.(o|gch|pch)$' || true)"
links="$(printf '%s\n' "$steps" | grep -v -E '\.(o|gch|pch)$' | grep -v -E 'autogen|timestamp|\.cpp$|\.h$' || true)"
sum() { awk -F'\t' '{ s += $1 } END { printf "%.0f", s / 1000 }'; }

# The rebuild a developer waits for after editing one file.
touch "$top/$touched"
t3="$(seconds)"
cmake --build "$build" -j "$(nproc)" >"$build/rebuild.log" 2>&1 || { tail -40 "$build/rebuild.log"; exit 1; }
t4="$(seconds)"

echo "== build-times: tree '$kind' in $build ($(nproc) cores, no compiler cache)"
echo "configure:            $(elapsed "$t0" "$t1") s"
echo "build from scratch:   $(elapsed "$t1" "$t2") s wall, $(printf '%s\n' "$steps" | grep -c .) steps"
echo "  compile steps:      $(printf '%s\n' "$compiles" | grep -c .) taking $(printf '%s\n' "$compiles" | sum) s of CPU time in all"
echo "  links:              $(printf '%s\n' "$links" | grep -c .) taking $(printf '%s\n' "$links" | sum) s in all"
echo "rebuild after touching $touched: $(elapsed "$t3" "$t4") s"
echo "-- ten slowest compile steps (s)"
printf '%s\n' "$compiles" | sort -t$'\t' -k1,1nr | head -10 | awk -F'\t' '{ printf "%8.1f  %s\n", $1 / 1000, $2 }'
echo "-- ten slowest links (s)"
printf '%s\n' "$links" | sort -t$'\t' -k1,1nr | head -10 | awk -F'\t' '{ printf "%8.1f  %s\n", $1 / 1000, $2 }'
