#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# taravelle-check as a program: a set with an error and a warning gives both, one
# compiler-style line each, and exit status 1; --json gives the same as one JSON array;
# a shipped set with warnings only exits 0; wrong arguments exit 2.
# usage: test_check_tool.sh TARAVELLE_CHECK PROGRAM_DIR
source "$(dirname "$0")/toolcheck.sh"
check=$1 programs=$2

printf '[Ban]\nXSize=x\nMaxX=3\nMvoe=1\n' >"$dir/broken.ini"
status=0
out=$("$check" "$dir/broken.ini") || status=$?
[[ $status -eq 1 ]] || fail "exit status $status, not 1, for a set with an error: $out"
grep -qx "$dir/broken.ini:2: error: \[Ban\] XSize = \"x\" is not a whole number" <<<"$out" ||
  fail "no error line for XSize: $out"
grep -qx "$dir/broken.ini:4: warning: \[Ban\] unknown key Mvoe" <<<"$out" || fail "no warning line for Mvoe: $out"

status=0
json=$("$check" --json "$dir/broken.ini") || status=$?
[[ $status -eq 1 ]] || fail "exit status $status with --json"
[[ $json == \[* && $json == *\] ]] || fail "not one array: $json"
grep -qF "{\"file\": \"$dir/broken.ini\", \"line\": 2, \"severity\": \"error\", \"message\": \"[Ban] XSize = \\\"x\\\" is not a whole number\"}" <<<"$json" ||
  fail "no JSON object for XSize: $json"

"$check" "$programs/easy2.ini" >/dev/null || fail "a set with warnings only does not exit 0"

status=0
"$check" 2>/dev/null || status=$?
[[ $status -eq 2 ]] || fail "exit status $status, not 2, without a file"
status=0
"$check" --nonsense "$dir/broken.ini" 2>/dev/null || status=$?
[[ $status -eq 2 ]] || fail "exit status $status, not 2, for an unknown option"
echo "ok   taravelle-check"
