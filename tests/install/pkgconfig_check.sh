#!/usr/bin/env bash
# usage: pkgconfig_check.sh BUILD_DIR PROGRAM.c
set -euo pipefail
build=$1
program=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# shellcheck disable=SC2046
cc -o "$prefix/errortext" "$program" $(pkg-config --cflags --libs quelt)
out=$(LD_LIBRARY_PATH="$prefix/lib" "$prefix/errortext")
expected="HL_ERROR_DEVICENOTFOUND. The device could not be found."
if [ "$out" != "$expected" ]; then
  echo "got '$out', expected '$expected'" >&2
  exit 1
fi
echo "pkg-config build prints: $out"
