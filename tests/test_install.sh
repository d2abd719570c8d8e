#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks the layout a distribution expects of a
# game: the programs in the games folder, the definition sets and pictures in their data
# folder, the icon, desktop entry, metainfo and manual pages where desktops and man look,
# a desktop entry whose command is one of the installed programs. The installed
# taravelle-cli must find its definition sets from its own folder and, being an installed
# copy, write its settings into the user's configuration folder even where it could write
# beside them (as root).
# usage: test_install.sh CMAKE BUILD_DIR GAMES_DIR DATA_DIR APP_ID
set -euo pipefail
cmake=$1 build=$2 games_dir=$3 data_dir=$4 id=$5
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "FAIL: $*"
  exit 1
}
for f in share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/$id.png \
  share/man/man6/{taravelle,taravelle-cli,taravelle-sim,taravelle-review,taravelle-check}.6 \
  "$games_dir"/{taravelle,taravelle-cli,taravelle-sim,taravelle-review,taravelle-check} \
  "$data_dir"/{easy2.ini,easy2_koma.bmp,naikai.inf,guntou.inf,taiyou.inf,installed-copy}; do
  [[ -f $prefix/$f ]] || fail "$f is not installed"
done
[[ ! -e $prefix/taravelle && ! -e $prefix/bin ]] || fail "something is installed outside the distribution's layout"
command=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
[[ -x $prefix/$games_dir/$command ]] || fail "the desktop entry's command \"$command\" is not in $games_dir/"

"$prefix/$games_dir/taravelle-check" "$prefix/$data_dir"/{easy2.ini,naikai.inf,guntou.inf,taiyou.inf} >/dev/null ||
  fail "the installed taravelle-check finds an error in an installed set"

home=$prefix/home
mkdir "$home"
output=$(printf 'dump\nclose\n' | HOME=$home XDG_CONFIG_HOME= "$prefix/$games_dir/taravelle-cli") ||
  fail "the installed taravelle-cli does not start"
[[ $output != *'"box"'* ]] || fail "the installed taravelle-cli showed a box: ${output:0:300}"
[[ $output == *'"Class":13'* ]] || fail "the installed taravelle-cli did not load the standard set"
[[ -f $home/.config/taravelle/taravelle.INI ]] || fail "no settings were written into the user's configuration folder"
[[ ! -e $prefix/$data_dir/taravelle.INI ]] || fail "settings were written into the installed data folder"
echo "ok   installed into $prefix"
