#!/usr/bin/env bash
# scripts/test under the sanitizers runs a test once more only when its failure is
# LeakSanitizer's tracer crashing at exit. Stand-in tests print that crash, a leak
# report, a failed assertion, or nothing, and count how often they ran.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A stand-in: each run prints the text of its kind and exits; "once" kinds fail only
# on their first run.
cat >"$work/stand-in" <<'STANDIN'
#!/usr/bin/env bash
count="$1.count"
runs=$(($(cat "$count" 2>/dev/null || echo 0) + 1))
echo "$runs" >"$count"
crash() {
  echo "Tracer caught signal 11: addr=0x0 pc=0x7f0000001000 sp=0x7f0000002000"
  echo "==4242==LeakSanitizer has encountered a fatal error."
}
echo "[  PASSED  ] 1 test."
case "$2" in
  pass) exit 0 ;;
  crash-once) [[ $runs -gt 1 ]] && exit 0; crash; exit 1 ;;
  crash-always) crash; exit 1 ;;
  leak-and-crash)
    echo "==4242==ERROR: LeakSanitizer: detected memory leaks"
    echo "Direct leak of 16 byte(s) in 1 object(s) allocated from:"
    crash; exit 1 ;;
  assertion-and-crash)
    echo "tests/core/Fake_test.cpp:12: Failure"
    echo "[  FAILED  ] Fake.Test (1 ms)"
    crash; exit 1 ;;
  plain-failure) echo "Segmentation fault"; exit 139 ;;
esac
STANDIN
chmod +x "$work/stand-in"

# kind, expected exit (0 or 1), expected runs
cases=(
  "pass 0 1"
  "crash-once 0 2"
  "crash-always 1 2"
  "leak-and-crash 1 1"
  "assertion-and-crash 1 1"
  "plain-failure 1 1"
)

# One command under the rule.
for entry in "${cases[@]}"; do
  read -r kind want_rc want_runs <<<"$entry"
  rc=0
  output=$("$root/scripts/test" --once-more-on-tracer-crash "$work/stand-in" "$work/one-$kind" "$kind") || rc=$?
  runs=$(cat "$work/one-$kind.count")
  [[ $rc -ne 0 ]] && rc=1
  said=0
  grep -q "running it once more" <<<"$output" && said=1
  want_said=$((want_runs > 1 ? 1 : 0))
  if [[ $rc -ne $want_rc || $runs -ne $want_runs || $said -ne $want_said ]]; then
    echo "command $kind: exit $rc, $runs runs, said so $said; wanted exit $want_rc, $want_runs runs, said so $want_said"
    failures=1
  fi
done

# The whole sanitizer run: each kind as a test of its own beside passing ones, through
# ctest, then the one-process run (here a stand-in that passes).
mkdir -p "$work/build/tests"
printf '#!/usr/bin/env bash\necho "[  PASSED  ] 2 tests."\n' >"$work/build/tests/kestrel_tests"
chmod +x "$work/build/tests/kestrel_tests"
for entry in "${cases[@]}"; do
  read -r kind want_rc want_runs <<<"$entry"
  rm -rf "$work/build/Testing" "$work"/build/*.count
  {
    echo "add_test(Fake.$kind \"$work/stand-in\" \"$work/build/test-$kind\" \"$kind\")"
    echo "add_test(Fake.Passing \"$work/stand-in\" \"$work/build/passing\" pass)"
  } >"$work/build/CTestTestfile.cmake"
  rc=0
  output=$("$root/scripts/test" --inside-xvfb "$work/build" 1 1 2>&1) || rc=$?
  runs=$(cat "$work/build/test-$kind.count")
  [[ $rc -ne 0 ]] && rc=1
  said=0
  grep -q "Fake.$kind: LeakSanitizer's tracer crashed at exit" <<<"$output" && said=1
  want_said=$((want_runs > 1 ? 1 : 0))
  if [[ $rc -ne $want_rc || $runs -ne $want_runs || $said -ne $want_said ]]; then
    echo "suite with $kind: exit $rc, $runs runs, said so $said; wanted exit $want_rc, $want_runs runs, said so $want_said"
    echo "$output"
    failures=1
  fi
done

# Without the sanitizers nothing runs twice.
rm -rf "$work/build/Testing" "$work"/build/*.count
echo "add_test(Fake.crash \"$work/stand-in\" \"$work/build/plain\" crash-once)" >"$work/build/CTestTestfile.cmake"
rc=0
"$root/scripts/test" --inside-xvfb "$work/build" 1 0 >/dev/null 2>&1 || rc=$?
if [[ $rc -eq 0 || $(cat "$work/build/plain.count") -ne 1 ]]; then
  echo "without the sanitizers: exit $rc, $(cat "$work/build/plain.count") runs; wanted a failure after one run"
  failures=1
fi

[[ $failures -eq 0 ]] && echo "tracer crash reruns: all cases as expected"
exit $failures
