#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# taravelle-sim as a program: one job or two play the same games; the shards of a run,
# merged, print what the whole run prints; the balance report's table and JSON agree with
# each other and with a plain run of the same games, and its exit status says whether the
# goals are met; nothing goes to standard error when it is not a terminal; wrong
# arguments exit 2.
# usage: test_sim_tool.sh TARAVELLE_SIM
source "$(dirname "$0")/toolcheck.sh"
sim=$1

# What a run prints that does not depend on the clock: its game lines, endings, moves and
# signature.
results() { grep -E '^(taravelle-sim:|game |endings:|moves:|signature:)' "$1"; }

run=(--set easy2.ini --seed 3 --games 10 --moves 300)
"$sim" "${run[@]}" --jobs 1 >"$dir/one" 2>"$dir/one.err"
"$sim" "${run[@]}" --jobs 2 >"$dir/two" 2>"$dir/two.err"
[[ $(grep -c '^game ' "$dir/one") -eq 10 ]] || fail "not 10 games: $(cat "$dir/one")"
diff <(results "$dir/one") <(results "$dir/two") >/dev/null || fail "--jobs 2 plays other games than --jobs 1"
[[ ! -s $dir/one.err && ! -s $dir/two.err ]] || fail "standard error without a terminal: $(cat "$dir"/*.err)"

for k in 1 2 3; do "$sim" "${run[@]}" --jobs 2 --shard "$k/3" >"$dir/shard$k" 2>>"$dir/shard.err"; done
[[ ! -s $dir/shard.err ]] || fail "standard error of a shard: $(cat "$dir/shard.err")"
[[ $(grep -c '"index":' "$dir/shard1") -eq 4 && $(grep -c '"index":' "$dir/shard3") -eq 3 ]] ||
  fail "shards of the wrong size: $(cat "$dir"/shard?)"
grep -q '^{"index":2,"seed":[0-9]*,"ending":"[a-z ]*","moves":[0-9]*,"first":"player","signature":"0x[0-9a-f]\{16\}","verdict":".*"}$' \
  "$dir/shard3" || fail "no line of game 3 in shard 3: $(cat "$dir/shard3")"
"$sim" merge "$dir/shard2" "$dir/shard3" "$dir/shard1" >"$dir/merged"
diff <(results "$dir/one") <(results "$dir/merged") || fail "the merged shards are not the whole run"
whole_json=$("$sim" "${run[@]}" --json | tail -n 1)
merged_json=$("$sim" merge --json "$dir/shard1" "$dir/shard2" "$dir/shard3" | tail -n 1)
[[ $whole_json == "${merged_json%\}},"* ]] || fail "merged JSON $merged_json is not the start of $whole_json"
status=0
"$sim" merge "$dir/shard1" "$dir/shard3" >/dev/null 2>"$dir/merge.err" || status=$?
[[ $status -eq 1 ]] || fail "exit status $status, not 1, for a merge without shard 2"
grep -qF 'game 2 of 10 is missing (shard 2/3 was not given)' "$dir/merge.err" || fail "$(cat "$dir/merge.err")"

# The report on few games and a small budget; its first matchup is the plain run.
report=(--report --set naikai.inf --seed 4 --games 6 --moves 400 --player-playouts 15 --computer-playouts 15)
status=0
"$sim" "${report[@]}" >"$dir/report" 2>"$dir/report.err" || status=$?
[[ ! -s $dir/report.err ]] || fail "standard error of the report: $(cat "$dir/report.err")"
grep -qx 'balance report: naikai.inf, seed 4, move cap 400, engine 15/15 playouts' "$dir/report" ||
  fail "no heading: $(cat "$dir/report")"
mapfile -t rows < <(grep -E '^(random|engine) vs (standard|engine) ' "$dir/report")
[[ ${#rows[@]} -eq 3 ]] || fail "not three matchups: $(cat "$dir/report")"
for row in "${rows[@]}"; do
  read -r -a f <<<"${row#* vs * }"
  [[ ${f[0]} -eq 6 && $((f[1] + f[2] + f[3] + f[4])) -eq 6 ]] || fail "the games do not add up: $row"
done
"$sim" --set naikai.inf --seed 4 --games 6 --moves 400 >"$dir/plain"
read -r -a f <<<"${rows[0]#random vs standard}"
endings=$(grep '^endings:' "$dir/plain")
[[ $endings =~ player\ ([0-9]+),\ computer\ ([0-9]+),\ draw\ ([0-9]+),\ move\ cap\ ([0-9]+),\ player\ stuck\ ([0-9]+),\ computer\ stuck\ ([0-9]+) ]] ||
  fail "no endings: $endings"
[[ "${f[1]} ${f[2]} ${f[3]} ${f[4]}" == "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} $((BASH_REMATCH[4] + BASH_REMATCH[5] + BASH_REMATCH[6]))" ]] ||
  fail "random vs standard ${rows[0]} is not the plain run's $endings"
[[ $(grep -c '^met: \|^not met: ' "$dir/report") -eq 3 ]] || fail "not three goals: $(cat "$dir/report")"
if grep -qx 'the set meets every goal' "$dir/report"; then
  [[ $status -eq 0 && $(grep -c '^not met: ' "$dir/report") -eq 0 ]] || fail "all goals met, exit status $status"
else
  [[ $status -eq 1 && $(grep -c '^not met: ' "$dir/report") -gt 0 ]] || fail "a goal missed, exit status $status"
fi

json_status=0
json=$("$sim" "${report[@]}" --json --jobs 1) || json_status=$?
[[ $json_status -eq $status ]] || fail "exit status $json_status with --json, $status without"
[[ $(wc -l <<<"$json") -eq 1 && $json == \{*\} ]] || fail "not one JSON object: $json"
plain_signature=$(sed -n 's/^signature: //p' "$dir/plain")
grep -qF "{\"name\":\"random vs standard\",\"player\":\"random\",\"computer\":\"standard\",\"games\":6,\"player_wins\":${f[1]},\"computer_wins\":${f[2]},\"draws\":${f[3]},\"unfinished\":${f[4]},\"median_moves\":" <<<"$json" ||
  fail "random vs standard differs from the table: $json"
grep -qF "\"signature\":\"$plain_signature\"" <<<"$json" || fail "random vs standard is not signed $plain_signature: $json"
for row in "${rows[@]:1}"; do
  name=${row%% vs *}" vs "$(cut -d' ' -f3 <<<"$row")
  read -r -a f <<<"${row#"$name"}"
  grep -qF "{\"name\":\"$name\",\"player\":\"engine\",\"computer\":\"${name#engine vs }\",\"games\":6,\"player_wins\":${f[1]},\"computer_wins\":${f[2]},\"draws\":${f[3]},\"unfinished\":${f[4]},\"median_moves\":${f[5]}.0," <<<"$json" ||
    fail "$name differs from the table ($row): $json"
done
[[ $json == *'"met":'$([[ $status -eq 0 ]] && echo true || echo false)',"seconds":'* ]] || fail "met does not match: $json"

for bad in "--shard 0/2" "--shard 3/2" "--shard 1/0" "--shard 2" "--jobs 0" "--jobs two" "--report --shard 1/2" \
  "--report --player engine" "--report --games 0" "--shard 1/2 --json"; do
  status=0
  # shellcheck disable=SC2086
  "$sim" --games 1 $bad >/dev/null 2>&1 || status=$?
  [[ $status -eq 2 ]] || fail "exit status $status, not 2, for $bad"
done
status=0
"$sim" merge >/dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "exit status $status, not 2, for merge without files"
echo "ok   taravelle-sim"
