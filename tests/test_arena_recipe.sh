#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The recipe of docs/arena.md with this machine as the only one GNU parallel reaches: four
# shares played two at a time, merged, give the games, the endings and the signature of
# the whole run in one process.
# usage: test_arena_recipe.sh TARAVELLE_SIM
source "$(dirname "$0")/toolcheck.sh"
sim=$1
command -v parallel >/dev/null || fail "GNU parallel is not installed (scripts/deps installs it)"

run="--set easy2.ini --seed 5 --games 12 --moves 300"
N=4
seq 1 $N | parallel --will-cite --sshlogin 2/: \
  "'$sim' $run --jobs 1 --shard {}/$N > '$dir'/shard-{}.jsonl" || fail "parallel failed"
"$sim" merge "$dir"/shard-*.jsonl >"$dir/merged" || fail "merge failed"
"$sim" $run >"$dir/whole"
results() { grep -E '^(game |endings:|moves:|signature:)' "$1"; }
[[ $(results "$dir/whole" | grep -c '^game ') -eq 12 ]] || fail "not 12 games: $(cat "$dir/whole")"
diff <(results "$dir/whole") <(results "$dir/merged") || fail "the shares played by parallel are not the whole run"
echo "ok   the arena recipe"
