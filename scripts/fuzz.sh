#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) into
# build-fuzz/ and runs each of them for the given number of seconds (default 60), starting from
# the committed seed corpus. New inputs collect in build-fuzz/corpus/, and an input that breaks
# a target is kept in build-fuzz/artifacts/.
# Usage: scripts/fuzz.sh [seconds] [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${2:-$root/build-fuzz}"
command -v clang++ >/dev/null || { echo "clang++ is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZELK_FUZZ=ON "${launcher[@]}" >/dev/null
targets=(reply_datagram stored_lists backup_file date_time preferences_file)
# The files take inputs far past libFuzzer's default of 4 KB: nesting 60,000 deep or one very long
# line only shows in a large input.
declare -A max_len=([stored_lists]=262144 [backup_file]=262144 [preferences_file]=262144)
# Only the fuzz targets: the program and the tests are built by the normal build.
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
mkdir -p "$build/artifacts"
failed=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    echo "== fuzz_$target for ${seconds}s"
    length=()
    [ -n "${max_len[$target]:-}" ] && length=(-max_len="${max_len[$target]}")
    if ! "$build/bin/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 "${length[@]}" \
        -dict="$root/fuzz/zelk.dict" -artifact_prefix="$build/artifacts/$target-" \
        "$corpus" "$root/fuzz/corpus/$target" 2>"$build/fuzz_$target.log"; then
        failed+=("$target")
        tail -n 40 "$build/fuzz_$target.log"
    else
        grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/fuzz_$target.log" || true
    fi
done
if ((${#failed[@]})); then
    echo "FAILED: ${failed[*]} (inputs in $build/artifacts/)"
    exit 1
fi
echo "all fuzz targets ran ${seconds}s without a finding"
