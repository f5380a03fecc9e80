#!/usr/bin/env bash
# Builds the libFuzzer targets into build-fuzz/ and runs each for a bounded
# time: FUZZ_SECONDS (default 60) per target, one process each, one after the
# other. Name targets to run only those:  fuzz/run.sh fuzz_csv fuzz_swfinfo
# The committed seeds in fuzz/corpus/<target>/ stay as they are; what a run
# finds is kept in build-fuzz/corpus/<target>/ for the next run, and a crash
# input lands in build-fuzz/artifacts/<target>/ (the script then fails).
# Not part of CI. A failing input, once fixed, goes into
# fuzz/regressions/<target>/, which tst_fuzzregressions replays.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
build=build-fuzz
all=(fuzz_csv fuzz_bankjson fuzz_swfinfo fuzz_swfwrapper)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

scripts/install-deps.sh
# libFuzzer ships with clang's runtime libraries.
if ! command -v clang++ >/dev/null 2>&1 ||
   ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q clang libclang-rt-14-dev
fi

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEXAM_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]}" -j"$(nproc)"

failed=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  echo "== $target for ${seconds} s"
  # New inputs go to the first folder; the seeds and the inputs that once
  # failed (fuzz/regressions/) are only read. A slow input (over 10 s)
  # counts as a hang.
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "fuzz/corpus/$target" \
       $(ls -d "fuzz/regressions/$target" 2>/dev/null); then
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Crashes in: ${failed[*]} (inputs in $build/artifacts/)"
  exit 1
fi
echo "No crash in: ${targets[*]}"
