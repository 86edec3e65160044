#!/usr/bin/env bash
# tools/check-format passes a file in the tree's format and fails the same file misformatted.
# Skipped (77) without clang-format 14.
set -euo pipefail
top=$1
command -v "${CLANG_FORMAT:-clang-format-14}" >/dev/null || exit 77
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
good=$top/src/support/text_buffer.cpp
"$top/tools/check-format" "$good"
# Every indent doubled, and two statements on one line.
sed -e 's/^  /    /' -e 's/;$/; ;/' "$good" >"$scratch/misformatted.cpp"
if "$top/tools/check-format" "$scratch/misformatted.cpp" 2>"$scratch/report"; then
  echo "a misformatted file passed the format check" >&2
  exit 1
fi
grep -q 'misformatted.cpp' "$scratch/report"
