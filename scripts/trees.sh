# Sourced by test.sh, fuzz.sh and build-times.sh: how each tree is configured,
# in one place, so that a timing measures the tree the tests run in.

# The tree of scripts/test.sh: the tests and the benchmarks, optimised as a
# release is, with line tables only for debugging information (a failure's
# stack still names functions and lines; objects and links are far smaller).
test_tree() {
    local top="$1" build="$2"
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELDRA_BENCH=ON \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
}

# The plain Release build with its tests.
release_tree() {
    local top="$1" build="$2"
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
}

# The one sanitizer tree of KELDRA_SANITIZE=1 scripts/test.sh and scripts/fuzz.sh:
# clang with AddressSanitizer and UndefinedBehaviorSanitizer everywhere, the
# fuzzer's coverage counters in the readers of outside data, the tests and
# the libFuzzer targets side by side: one build serves the sanitizer test run
# and the fuzz runs.
# -O1 with line tables only: the sanitizers find the same faults, reports
# still name functions and lines, and the build takes half as long as -O2 -g.
# Precompiled common headers take another third off; the plain build keeps
# proving that every file includes what it uses.
sanitizer_tree() {
    local top="$1" build="$2"
    # A tree configured earlier with another compiler (the sanitizer tree was
    # once built with gcc) is configured afresh: CMake keeps a cached compiler.
    if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-14$' "$build/CMakeCache.txt"; then
        rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
    fi
    CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
        -DKELDRA_SANITIZE=ON -DKELDRA_FUZZ=ON -DKELDRA_TESTS=ON -DKELDRA_PCH=ON
}
