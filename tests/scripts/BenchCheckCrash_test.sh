#!/usr/bin/env bash
# scripts/bench-check with a stand-in benchmark program that lists four benchmarks and
# then runs them the way its mode says: all well, one reporting an error, or crashing
# in the third (or the first) with its results file cut off where the crash left it.
# A crash must name the benchmark that was running, the error before it and every
# benchmark that never ran.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
mkdir -p "$work/build/bench"

cat >"$work/build/bench/kestrel_bench" <<'STANDIN'
#!/usr/bin/env bash
here=$(cd "$(dirname "$0")" && pwd)
mode=$(cat "$here/mode")
if [[ " $* " == *" --benchmark_list_tests "* ]]; then
  printf '%s\n' BM_Alpha/1 BM_Alpha/2 BM_Bravo BM_Charlie/real_time BM_Delta
  exit 0
fi
out=""
for arg in "$@"; do [[ $arg == --benchmark_out=* ]] && out=${arg#--benchmark_out=}; done
run() { # name, extra fields
  printf '    {\n      "name": "%s",\n      "run_name": "%s",\n      "run_type": "iteration",%s\n      "iterations": 1,\n      "real_time": 1.0e+00,\n      "time_unit": "ns"\n    }' "$1" "$1" "${2:-}"
}
context='{
  "context": {
    "date": "2026-12-16T01:00:00+00:00",
    "library_build_type": "release"
  },
  "benchmarks": [
'
error=$'\n      "error_occurred": true,\n      "error_message": "the map did not activate",'
case "$mode" in
  pass|error)
    bravo=""
    [[ $mode == error ]] && bravo=$error
    { printf '%s' "$context"; run BM_Alpha/1; printf ',\n'; run BM_Alpha/2; printf ',\n'; run BM_Bravo "$bravo"
      printf ',\n'; run BM_Charlie/real_time; printf ',\n'; run BM_Delta; printf '\n  ]\n}\n'; } >"$out"
    echo "BM_Delta 1 ns"
    exit 0 ;;
  crash-third)
    # As the library leaves it: every finished benchmark flushed, no closing brackets.
    { printf '%s' "$context"; run BM_Alpha/1; printf ',\n'; run BM_Alpha/2; printf ',\n'; run BM_Bravo "$error"; } >"$out"
    echo "BM_Bravo       ERROR OCCURRED: 'the map did not activate'"
    kill -SEGV $$ ;;
  crash-first)
    printf '%s' "$context" >"$out"
    kill -SEGV $$ ;;
esac
STANDIN
chmod +x "$work/build/bench/kestrel_bench"

# mode, expected exit, lines the report must hold (| between them), lines it must not
check() {
  local mode=$1 want_rc=$2 want=$3 unwanted=$4
  echo "$mode" >"$work/build/bench/mode"
  local rc=0 output
  output=$("$root/scripts/bench-check" --inside-xvfb "$work/build" 2>&1) || rc=$?
  [[ $rc -ne 0 ]] && rc=1
  local ok=1 line
  [[ $rc -ne $want_rc ]] && ok=0
  IFS='|' read -r -a lines <<<"$want"
  for line in "${lines[@]}"; do grep -qxF -- "$line" <<<"$output" || ok=0; done
  if [[ -n "$unwanted" ]]; then
    IFS='|' read -r -a lines <<<"$unwanted"
    for line in "${lines[@]}"; do grep -qF -- "$line" <<<"$output" && ok=0; done
  fi
  if [[ $ok -eq 0 ]]; then
    echo "mode $mode: exit $rc (wanted $want_rc); wanted the lines: $want; and none of: $unwanted"
    echo "$output"
    failures=1
  fi
}

check pass 0 "bench check: all 5 benchmark runs ran once without an error or a skip, and every listed benchmark ran" "FAILED"
check error 1 "bench check: FAILED, these benchmarks reported an error, skipped or never ran:|  BM_Bravo: the map did not activate" \
  ": never ran|was running"
check crash-third 1 "bench check: FAILED, the benchmark program exited with 139|  BM_Bravo: the map did not activate|\
  BM_Charlie/real_time: started, and was running when the program stopped|  BM_Delta: never ran" \
  "BM_Alpha|no results"
check crash-first 1 "bench check: FAILED, the benchmark program exited with 139|\
  BM_Alpha/1: started, and was running when the program stopped|  BM_Alpha/2: never ran|  BM_Bravo: never ran|\
  BM_Charlie/real_time: never ran|  BM_Delta: never ran" "no results"

[[ $failures -eq 0 ]] && echo "bench check crash reports: all cases as expected"
exit $failures
