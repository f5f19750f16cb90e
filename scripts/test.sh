#!/usr/bin/env bash
# Sets up, builds and runs every test: once in the release build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Each build's tests run
# twice: one test a process through ctest, then each test program whole, as
# one process, so that nothing one test leaves behind can hide from the next.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

# The GoogleTest programs of a build tree: every one is named *_tests, or
# *_corpus when it replays a fuzz corpus.
run_whole() {
    local failed=0
    for program in "build/$1/bin/"*_tests "build/$1/bin/"*_corpus; do
        if "$program" --gtest_brief=1 >"$program.log" 2>&1; then
            echo "passed whole: $(basename "$program")"
        else
            echo "FAILED whole: $(basename "$program")"
            tail -n 40 "$program.log"
            failed=1
        fi
    done
    return "$failed"
}

for preset in release asan; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    echo "== $preset tests, one a process"
    ctest --preset "$preset" -j 2
    echo "== $preset test programs, each whole"
    run_whole "$preset"
done
