#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang, ASan and UBSan into build-fuzz/ (or
# $BUILD_DIR) and runs each for N seconds (first argument or $FUZZ_SECONDS, default 60),
# starting from its seed corpus in fuzz/corpus/<target>/. Fails on the first finding (crash,
# sanitizer report, time-out, memory limit); the input is kept as <build dir>/fuzz/<target>-*.
# Extra targets to run can be named after N; by default all of them run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-60}}
shift || true
build_dir=${BUILD_DIR:-build-fuzz}

# Debian 12: clang, and libclang-rt-dev for libFuzzer and the sanitizer runtimes of clang.
./scripts/setup.sh clang libclang-rt-dev

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESK_FUZZ=ON -DVESK_BUILD_GUI=OFF
cmake --build "$build_dir" --target vesk_fuzzers --parallel "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for corpus in fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for target in "${targets[@]}"; do
  echo "== $target: ${seconds} s"
  # New inputs go to a scratch folder: the checked-in seeds stay as they are.
  scratch=$(mktemp -d)
  status=0
  "$build_dir/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build_dir/fuzz/$target-" "$scratch" "fuzz/corpus/$target" || status=$?
  rm -rf "$scratch"
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $target found a failing input (exit $status); see $build_dir/fuzz/$target-*" >&2
    exit 1
  fi
done
echo "fuzz: no findings in ${#targets[@]} targets"
