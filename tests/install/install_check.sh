#!/usr/bin/env bash
# Installs the build into a scratch prefix, as `cmake --install` does, and builds C programs
# against it with pkg-config alone.
# usage: install_check.sh BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
"$(dirname "$0")/pkgconfig_check.sh" "$prefix"
