#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# taravelle-review on a record that taravelle-sim writes: one line of JSON with an
# estimate for every position, the same estimates again from the cache beside the record
# and without it; a record that is missing, malformed or illegal refused on standard error
# with the file (and the line) at fault and exit status 1; wrong arguments exit 2.
# usage: test_review_tool.sh TARAVELLE_REVIEW TARAVELLE_SIM
source "$(dirname "$0")/toolcheck.sh"
review=$1 sim=$2

"$sim" --seed 3 --games 1 --moves 10 --records "$dir" >/dev/null
record=$dir/seed3-game0001.tvr

# The estimates of a run's output, one a line.
estimates() {
  local list=${1#*\"estimates\":[}
  printf '%s\n' "${list%%]*}" | tr , '\n'
}

first=$("$review" --playouts 20 --seed 2 "$record")
[[ $(printf '%s\n' "$first" | wc -l) -eq 1 ]] || fail "more than one line: $first"
[[ $first == "{\"record\":\"$record\",\"moves\":10,\"playouts\":20,\"seed\":2,\"estimates\":["* ]] ||
  fail "unexpected head: $first"
[[ $(estimates "$first" | grep -cE '^(0\.[0-9]{3}|1\.000)$') -eq 11 ]] || fail "not 11 estimates: $first"
[[ $first == *'"turningPoints":['*'"fromCache":false,"millisPerPosition":'* ]] || fail "unexpected tail: $first"
[[ -f $dir/.seed3-game0001.tvr.estimate ]] || fail "no cache beside the record"

again=$("$review" --playouts 20 --seed 2 "$record")
[[ $again == *'"fromCache":true'* ]] || fail "the cache was not used: $again"
[[ $(estimates "$again") == $(estimates "$first") ]] || fail "the cache gave other estimates"
fresh=$("$review" --no-cache --playouts 20 --seed 2 "$record")
[[ $fresh == *'"fromCache":false'* ]] || fail "--no-cache used the cache"
[[ $(estimates "$fresh") == $(estimates "$first") ]] || fail "the same seed gave other estimates"

# refuses EXIT TEXT ARGUMENTS...: nothing on standard output, one line holding TEXT on
# standard error, and the exit status.
refuses() {
  local expected=$1 text=$2 status=0
  shift 2
  "$review" "$@" >"$dir/out" 2>"$dir/err" || status=$?
  [[ $status -eq $expected && ! -s $dir/out && $(wc -l <"$dir/err") -eq 1 && $(<"$dir/err") == *"$text"* ]] ||
    fail "$* exited $status: $(cat "$dir/out" "$dir/err")"
}
refuses 1 "$dir/none.tvr: " "$dir/none.tvr"
# The first move onto its own cell: no move of the rules.
line=$(grep -n '^1 \(player\|computer\) ' "$record" | cut -d: -f1)
sed -E "${line}s/^1 ([a-z]+) ([0-9]+,[0-9]+) [0-9]+,[0-9]+ /1 \\1 \\2 \\2 /" "$record" >"$dir/illegal.tvr"
refuses 1 "$dir/illegal.tvr:$line: " "$dir/illegal.tvr"
sed '1s/record 1/record 9/' "$record" >"$dir/malformed.tvr"
refuses 1 "$dir/malformed.tvr:1: " "$dir/malformed.tvr"
refuses 2 "usage: taravelle-review" --playouts many "$record"
refuses 2 "usage: taravelle-review" --seed -1 "$record"
refuses 2 "usage: taravelle-review"
echo "ok   taravelle-review"
