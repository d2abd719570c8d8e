#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program that must refuse to go on: it must exit with the expected code and say
# why in exactly one line (standard output and error together) that holds the expected
# text. Standard input is empty.
# usage: expect_failure.sh EXIT TEXT PROGRAM [ARGUMENTS...]
set -uo pipefail
expected_exit=$1
expected_text=$2
shift 2
output=$("$@" < /dev/null 2>&1)
status=$?
lines=$(printf '%s\n' "$output" | wc -l)
if [[ $status -ne $expected_exit || $lines -ne 1 || "$output" != *"$expected_text"* ]]; then
  echo "FAIL: $* exited $status (expected $expected_exit) and printed $lines line(s):"
  printf '%s\n' "$output" | head -20
  exit 1
fi
echo "ok   $*"
