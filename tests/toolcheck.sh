# SPDX-License-Identifier: GPL-3.0-or-later
# What the tests of the command-line tools share, sourced by each: strict mode, a
# temporary folder $dir removed on exit, and fail.
set -euo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
