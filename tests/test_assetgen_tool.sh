#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# taravelle-assetgen as an author's tool: each broken source gives a compiler-style line at
# the line of the source at fault (not of the file it writes) and exit status 1; a source
# with a warning only still gives its files, with the warning told at its source line.
# usage: test_assetgen_tool.sh TARAVELLE_ASSETGEN SOURCE
# SOURCE is a shipped source with comment lines before the lines the cases change.
source "$(dirname "$0")/toolcheck.sh"
gen=$1 base=$2
export QT_QPA_PLATFORM=offscreen

# The source line holding a text (the first one), to build the expected lines.
line_of() { grep -nm1 -F -- "$1" "$base" | cut -d: -f1; }

# case: sed expression | the expected line's line-number text | severity | message (a fixed string)
cases=(
  "s/^MaxX=9\$/MaxX=9x/|MaxX=9|error|[Ban] MaxX = \"9x\" is not a whole number"
  "s/^Sea=.*/Sea=#zz/|Sea=|error|[AssetGen] bad sea colour: #zz"
  "s/^Picture2=submarine\$/Picture2=sub/|Picture2=submarine|error|unknown picture \"sub\" ("
  "s/^Picture5=cruiser\$/Picture5=fighter/|Picture5=cruiser|error|picture \"fighter\" is an aircraft but the classes of column 5 do not fly"
  "/^Picture6=destroyer\$/d|[AssetGen]|error|no picture is named for column 6"
  "s/^Picture12=fighter\$/Pictur12=fighter/|Picture12=fighter|error|[AssetGen] unknown key Pictur12"
  "s/^Name=内海（9×11）\$/Name=内海🌊/|Name=内海（9×11）|error|holds text that CP932 cannot store"
  "s/^MaxX=9\$/MaxX=9\nMvoe=1/|MaxX=9|warning|[Ban] unknown key Mvoe"
)
for c in "${cases[@]}"; do
  IFS='|' read -r edit anchor severity message <<<"$c"
  line=$(line_of "$anchor")
  [[ $severity == warning ]] && line=$((line + 1)) # the added line comes after the anchor
  src="$dir/src/$(basename "$base")"
  rm -rf "$dir/src" "$dir/out" && mkdir -p "$dir/src" "$dir/out"
  sed -e "$edit" "$base" >"$src"
  status=0
  err=$("$gen" "$src" "$dir/out" 2>&1 >/dev/null) || status=$?
  grep -qF -- "$src:$line: $severity: $message" <<<"$err" || fail "$edit: no \"$src:$line: $severity: $message\" in: $err"
  if [[ $severity == error ]]; then
    [[ $status -eq 1 ]] || fail "$edit: exit status $status, not 1"
  else
    [[ $status -eq 0 ]] || fail "$edit: exit status $status with a warning only: $err"
    [[ -s $dir/out/$(basename "$base") && -n $(ls "$dir/out"/*.bmp) ]] || fail "$edit: no files written"
    [[ ! -e $dir/out/icons ]] || fail "$edit: icons drawn for a single source"
  fi
done

status=0
"$gen" "$dir/missing.inf" "$dir/out" 2>/dev/null || status=$?
[[ $status -eq 1 ]] || fail "exit status $status, not 1, for a missing source"
status=0
"$gen" 2>/dev/null || status=$?
[[ $status -eq 2 ]] || fail "exit status $status, not 2, without arguments"
echo "ok   taravelle-assetgen"
