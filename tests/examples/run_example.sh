#!/usr/bin/env bash
# usage: run_example.sh PREFIX PACKAGE EXAMPLE.c|PAGE.md
# Builds one example (or the first C program of a documentation page) against the library
# installed in PREFIX with pkg-config alone, runs it against emulated boards and checks what it
# prints and writes.
set -euo pipefail
prefix=$1
package=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
if [[ "$source" == *.md ]]; then
  name=$(basename "$source" .md)
  awk '/^```c$/ {inside = 1; next} /^```$/ && inside {exit} inside' "$source" >"$work/$name.c"
  source="$work/$name.c"
else
  name=$(basename "$source" .c)
fi

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Werror -o "$work/$name" "$source" \
  $(pkg-config --cflags --libs "$package") -Wl,-rpath,"$(pkg-config --variable=libdir "$package")"

fail() {
  echo "$name: $*" >&2
  exit 1
}
# Runs the example with the given QUELT_EMULATE, keeping its output and exit status.
run() {
  local boards=$1
  shift
  status=0
  out=$(QUELT_EMULATE="$boards" "${as_user[@]}" "$work/$name" "$@") || status=$?
  printf '%s\n' "$out"
}
expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"; }
expect_line() { grep -Fxq -- "$1" <<<"$out" || fail "no line '$1'"; }
expect_match() { grep -Eq -- "$1" <<<"$out" || fail "no line matching '$1'"; }

# The option file of the superuser is /etc/quelt.rc: run as nobody, with a home of its own.
as_user=()
home="$work/home"
mkdir -p "$home"
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
export HOME="$home"

case "$name" in
  list_boards)
    run 'velorahdmi:serial=4711;velorahdmi:serial=4712,epld=3.2.0.0'
    expect_status 0
    expected="card 0: Velora HDMI, serial 4711, hardware 3.1.0.0
  device 0 module 0: clib-oem   6.0.0.0
  device 0 module 1: flash      7.6.2.0  virtex  20150611 7.6.2.0
  device 0 module 2: flash      7.1.4.0  spartan 20150311 7.1.4
  device 0 module 3: flash      0.0.0.0  firmware
card 1: Velora HDMI, serial 4712, hardware 3.2.0.0
  device 0 module 0: clib-oem   6.0.0.0
  device 0 module 1: flash      7.6.2.0  virtex  20150611 7.6.2.0
  device 0 module 2: flash      7.1.4.0  spartan 20150311 7.1.4
  device 0 module 3: flash      0.0.0.0  firmware
2 board(s)"
    [ "$out" = "$expected" ] || fail "output differs from the expected list"
    run 'generic:node=/dev/q7n20'
    expect_status 0
    expect_line "card 0: Unknown, serial 100001, hardware 0.0.0.0"
    ;;
  card_status)
    run 'velorahdmi:query.87=41,query.123=3300,rtc=unset'
    expect_status 0
    expect_match '^video: .+, [0-9]+ x [0-9]+, [0-9]+ bits, [0-9]+\.[0-9]{3} Hz, sync internal$'
    expect_match '^clock: [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} \(not set\)$'
    expect_line "Temperature: 41"
    expect_line "3.3V: 3300"
    expect_match '^1\.2V: not reported \(HL_ERROR_NOTIMPLEMENTED\. .+\)$'
    expect_line "firmware: ---, recommended ---: up to date"
    run 'velorahdmi' 3
    expect_status 1
    expect_line "PCI,card:3: HL_ERROR_DEVICENOTFOUND. The device could not be found."
    ;;
  option_file)
    run 'velorahdmi' 64 3
    expect_status 0
    expect_line "option 64 set to 3, reads back 3"
    expect_line "option 64 saved, loads as 3"
    [ -e /etc/quelt.rc ] || expect_line "no option file"
    [ ! -e "$home/.quelt.rc" ] || fail "the option file was written although the driver has a store"
    run 'velorahdmi:optionstore=0;velorahdmi:optionstore=0' 64 5 1
    expect_status 0
    expect_line "option 64 saved, loads as 5"
    expect_line "option file holds 5"
    filed=$(cat "$home/.quelt.rc")
    [ "$filed" = $'[card1]\n64=5' ] || fail "option file holds '$filed'"
    ;;
  capture_pgm)
    image="$home/frame.pgm"
    run 'velorahdmi' "$image"
    expect_status 0
    expect_match "^captured 720 x 576 at tick [0-9]+ into $image\$"
    header=$(head -c 15 "$image")
    [ "$header" = $'P5\n720 576\n255' ] || fail "PGM header '$header'"
    size=$(stat -c %s "$image")
    [ "$size" -eq $((15 + 720 * 576)) ] || fail "PGM file of $size bytes"
    # A known input: every line's luma is 0, 1, ..., 255, 0, 1, ... across the picture.
    run 'velorahdmi:input=ramp' "$image"
    expect_status 0
    ramp=$(for x in $(seq 0 719); do echo $((x % 256)); done)
    for line in 0 575; do
      pixels=$(od -An -v -tu1 -j $((15 + line * 720)) -N 720 "$image" | tr -s ' ' '\n' | sed '/^$/d')
      [ "$pixels" = "$ramp" ] || fail "line $line of the PGM is not the input's luma"
    done
    ;;
  mainpage)
    run 'velorahdmi:serial=4711'
    expect_status 0
    [ "$out" = "serial 4711" ] || fail "output '$out'"
    run 'generic:node=/dev/emberkit0'  # no card of the PCI families
    expect_status 1
    expect_line "HL_ERROR_DEVICENOTFOUND. The device could not be found."
    ;;
  *)
    fail "no check for this example"
    ;;
esac
echo "$name: checked"
