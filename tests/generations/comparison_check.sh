#!/usr/bin/env bash
# Two runs of the scenarios compare alike; a copy with one changed output line, one changed
# exit status or one changed byte of a written file does not.
# usage: comparison_check.sh CHECK_GENERATIONS QUELTFLASH
set -euo pipefail
check=$1
queltflash=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$check" scenarios "$queltflash" "$work/first"
"$check" scenarios "$queltflash" "$work/second"
"$check" compare "$work/first" "$work/second" >/dev/null

# doctored NAME EDIT: a copy of the first run with EDIT (a sed script) applied to file NAME.
doctored() {
  rm -rf "$work/doctored"
  cp -r "$work/first" "$work/doctored"
  sed -i "$2" "$work/doctored/$1"
  cmp -s "$work/first/$1" "$work/doctored/$1" || return 0
  echo "the edit '$2' leaves $1 as it was" >&2
  exit 1
}
failed=0
for edit in 'one-board|s/succeeded/failed/' 'failing-board|s/exit status 1/exit status 0/' \
  'dump.files/upgrade.cfg|1s/^./x/' 'bad-emulate|$a\extra line on standard error'; do
  doctored "${edit%%|*}" "${edit#*|}"
  if "$check" compare "$work/first" "$work/doctored" >"$work/diff" 2>&1; then
    echo "a doctored ${edit%%|*} compares alike" >&2
    failed=1
  elif ! grep -q "${edit%%|*}" "$work/diff"; then
    echo "the report of a doctored ${edit%%|*} does not name it:" >&2
    cat "$work/diff" >&2
    failed=1
  fi
done
exit $failed
