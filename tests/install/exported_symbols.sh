#!/usr/bin/env bash
# What the shared libraries export is exactly what the public headers declare, each by the
# library that its header belongs to: quelt_bootstrap.h by libquelt-bootstrap, every other
# header by libqueltoem. The device access library carries no firmware images.
# usage: exported_symbols.sh CC INCLUDE_DIR LIBQUELTOEM LIBQUELT_BOOTSTRAP   (CC: gcc)
set -euo pipefail
cc=$1
include=$(realpath "$2")
core=$3
bootstrap=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The compiler's own reading of the headers: every function declaration, with its header, from
# -aux-info; every object (an extern declaration without parameters) from the preprocessed text.
for header in "$include"/*.h; do
  echo "#include \"$(basename "$header")\""
done >"$work/all.c"
"$cc" -I"$include" -aux-info "$work/functions" -c "$work/all.c" -o "$work/all.o"
"$cc" -I"$include" -E "$work/all.c" >"$work/preprocessed"
{
  sed -n "s|^/\* $include/\([^:]*\):[0-9]*:[^*]*\*/ |\1 |p" "$work/functions" |
    sed -E 's/ *\(.*//; s/^([^ ]*) .*[ *]/\1 /'
  awk -v include="$include/" '
    /^# [0-9]+ "/ { file = $3; gsub(/"/, "", file); next }
    index(file, include) == 1 && /^extern [^(]*;$/ {
      name = $0; sub(/(\[[^]]*\])?;$/, "", name); sub(/.*[ *]/, "", name)
      print substr(file, length(include) + 1), name
    }' "$work/preprocessed"
} | sort -u >"$work/declared"

awk '$1 == "quelt_bootstrap.h" { print $2 }' "$work/declared" | sort -u >"$work/bootstrap.declared"
awk '$1 != "quelt_bootstrap.h" { print $2 }' "$work/declared" | sort -u >"$work/queltoem.declared"
failed=0
for lib in queltoem:"$core" bootstrap:"$bootstrap"; do
  name=${lib%%:*}
  nm -D --defined-only "${lib#*:}" | awk '{ print $3 }' | sort -u >"$work/$name.exported"
  extra=$(comm -13 "$work/$name.declared" "$work/$name.exported")
  missing=$(comm -23 "$work/$name.declared" "$work/$name.exported")
  if [ -n "$extra" ]; then
    echo "$(basename "${lib#*:}") exports what no public header declares for it:" $extra >&2
    failed=1
  fi
  if [ -n "$missing" ]; then
    echo "$(basename "${lib#*:}") lacks what its public headers declare:" $missing >&2
    failed=1
  fi
  echo "$(basename "${lib#*:}"): $(wc -l <"$work/$name.exported") exported symbols"
done

# The image arrays (from images/), hidden but still in the symbol table of an unstripped build.
images='_(bit|sea)_end$'
nm --defined-only "$core" >"$work/queltoem.symbols"
nm --defined-only "$bootstrap" >"$work/bootstrap.symbols"
if grep -Eq "$images" "$work/queltoem.symbols"; then
  echo "$(basename "$core") carries the built-in images" >&2
  failed=1
fi
if ! grep -Eq "$images" "$work/bootstrap.symbols"; then
  echo "$(basename "$bootstrap"): no image symbols found; is the check still looking for them?" >&2
  failed=1
fi
exit $failed
