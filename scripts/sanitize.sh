#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-asan and runs the whole test suite there, offscreen. Extra
# arguments go to ctest (e.g. -R store).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQEXAM_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$(nproc)"

# Any undefined behaviour fails the test it happens in. No single allocation
# may exceed 1 GB: a size read from a file and trusted (a movie header
# claiming 4 GB, say) shows up as a failure rather than as untouched memory.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
checks=strict_string_checks=1:detect_stack_use_after_return=1:max_allocation_size_mb=1024
export QT_QPA_PLATFORM=offscreen
status=0
ASAN_OPTIONS=$checks:detect_leaks=1 ctest --test-dir build-asan --output-on-failure -LE webengine "$@" || status=1
# Tests with a web view (label webengine) run the web engine's Chromium inside
# the test process. Chromium, built without the sanitizer, frees some objects
# with a sized delete of another type when a page is torn down, and leaves its
# threads' allocations to the exit; neither is in our code, so for these tests
# only those two checks are off. Everything else (overflows, use after free,
# undefined behaviour) is still checked in them.
ASAN_OPTIONS=$checks:detect_leaks=0:new_delete_type_mismatch=0 \
  ctest --test-dir build-asan --output-on-failure -L webengine "$@" || status=1
exit $status
