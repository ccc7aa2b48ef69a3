#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs what was installed.
# Arguments: build folder, source folder, 1 when the GUI is built, the application id.
set -euo pipefail
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
bash "$(dirname "${BASH_SOURCE[0]}")/check_installed.sh" "$prefix" "$2" "$3" "$4"
