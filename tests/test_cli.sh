#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end scripts for taravelle-cli: each tests/cli/NAME.in is fed to the driver in a
# fresh copy of the program folder and its output compared with tests/cli/NAME.out.
# With UPDATE=1 in the environment the outputs are written back instead (review the diff).
set -euo pipefail
cli=$(realpath "$1")
programdir=$(dirname "$cli")
cases=$(cd "$2" && pwd)
status=0
for input in "$cases"/*.in; do
  name=$(basename "$input" .in)
  work=$(mktemp -d)
  cp -r "$programdir"/. "$work"/
  actual=$(cd "$work" && { ./taravelle-cli --seed 1 "$work/test.INI" < "$input" 2>&1; echo "exit $?";
    if [[ -f test.INI ]]; then echo "--- test.INI"; tr -d '\r' < test.INI; fi; } | sed "s#$work#PROGRAM#g") || true
  if [[ "${UPDATE:-}" == 1 ]]; then
    printf '%s\n' "$actual" > "$cases/$name.out"
  fi
  expected=$(cat "$cases/$name.out")
  if [[ "$actual" == "$expected" ]]; then
    echo "ok   $name"
  else
    echo "FAIL $name"
    diff <(echo "$expected") <(echo "$actual") | head -40
    status=1
  fi
  rm -rf "$work"
done
exit $status
