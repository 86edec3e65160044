#!/usr/bin/env bash
# Builds the C programs of this folder with nothing but the pkg-config files of an installed
# tree and runs them against an emulated board: the device access library alone (queltoem),
# shared and fully static, and with the bootstrap calls (quelt), shared and fully static.
# usage: pkgconfig_check.sh PREFIX [PROGRAM_DIR]   (PREFIX holds lib/pkgconfig, as /usr does)
set -euo pipefail
prefix=$(realpath "$1")
programs=$(realpath "${2:-$(dirname "$0")}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export QUELT_EMULATE='velorahdmi:serial=4711'
cc=${CC:-cc}
failed=0

# check NAME EXPECTED PROGRAM.c LINK_FLAGS...
check() {
  local name=$1 expected=$2 source=$3
  shift 3
  local got
  if ! "$cc" -o "$out/$name" "$programs/$source" "$@" 2>"$out/$name.log"; then
    echo "$name: does not link:" >&2
    head -n 20 "$out/$name.log" >&2
    failed=1
    return
  fi
  got=$("$out/$name") || true
  if [ "$got" != "$expected" ]; then
    echo "$name: got '$got', expected '$expected'" >&2
    failed=1
    return
  fi
  echo "$name: $got"
}

serial="serial 4711"
boards="0 Velora HDMI 26"
# The shared programs find the libraries as the README has them do: by their rpath alone.
rpath() { echo "-Wl,-rpath,$(pkg-config --variable=libdir "$1")"; }
# shellcheck disable=SC2046
{
  check queltoem-shared "$serial" open_card.c $(pkg-config --cflags --libs queltoem) \
    $(rpath queltoem)
  check queltoem-static "$serial" open_card.c -static \
    $(pkg-config --cflags --static --libs queltoem)
  check quelt-shared "$serial" open_card.c $(pkg-config --cflags --libs quelt) $(rpath quelt)
  check quelt-boards-shared "$boards" boards.c $(pkg-config --cflags --libs quelt) $(rpath quelt)
  check quelt-boards-static "$boards" boards.c -static $(pkg-config --cflags --static --libs quelt)
}

exit $failed
