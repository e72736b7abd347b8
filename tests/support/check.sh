# Sourced by the command-line tests. The test sets `work` (its scratch directory, where a run's
# stderr goes to "$work/err") and `fail=0`, then checks each run:
#   check NAME EXPECTED-STATUS ACTUAL-STATUS [TEXT [FILE]]
# passes when the statuses agree and FILE (default "$work/err") holds TEXT; a failure prints
# what went wrong with the file and sets fail=1, so the test goes on and ends with `exit $fail`.
check() {
  local file="${5:-$work/err}"
  if [ "$2" != "$3" ]; then echo "FAIL $1: exit $3, expected $2"; cat "$work/err"; fail=1; return; fi
  if [ $# -ge 4 ] && ! grep -qF -- "$4" "$file"; then echo "FAIL $1: $file lacks: $4"; cat "$file"; fail=1; return; fi
  echo "ok $1"
}
