#!/usr/bin/env bash
# Runs one libFuzzer target for a short time on a copy of its seed corpus.
# Usage: run-fuzzer.sh TARGET SEED_DIR WORK_DIR   (BRIMVALE_FUZZ_SECONDS, default 20)
set -eu
target=$1 seeds=$2 work=$3
seconds=${BRIMVALE_FUZZ_SECONDS:-20}
rm -rf "$work"; mkdir -p "$work"
if [ -d "$seeds" ]; then cp -r "$seeds"/. "$work"/; fi
export BRIMVALE_PREFIX=$(mktemp -d)
trap 'rm -rf "$BRIMVALE_PREFIX"' EXIT
exec "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "$work"
