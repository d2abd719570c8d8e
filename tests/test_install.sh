#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks what a desktop needs of it: the icon,
# the desktop entry and the metainfo where desktops look, a desktop entry whose command is
# a launcher in bin/, and a launcher that starts the copy in the program folder, which
# finds its definition sets there and, being an installed copy, writes its settings into
# the user's configuration folder even where it could write beside them (as root).
# usage: test_install.sh CMAKE BUILD_DIR PROGRAM_DIR APP_ID
set -euo pipefail
cmake=$1 build=$2 program_dir=$3 id=$4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "FAIL: $*"
  exit 1
}
for f in share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/$id.png \
  "$program_dir"/taravelle "$program_dir"/easy2.ini "$program_dir"/installed-copy; do
  [[ -f $prefix/$f ]] || fail "$f is not installed"
done
command=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
[[ -x $prefix/bin/$command ]] || fail "the desktop entry's command \"$command\" is not in bin/"
[[ $(readlink -f "$prefix/bin/$command") == "$prefix/$program_dir/taravelle" ]] ||
  fail "bin/$command does not lead to the program folder"

home=$prefix/home
mkdir "$home"
printf 'close\n' | HOME=$home XDG_CONFIG_HOME= "$prefix/bin/taravelle-cli" >/dev/null ||
  fail "the installed taravelle-cli does not start"
[[ -f $home/.config/taravelle/taravelle.INI ]] || fail "no settings were written into the user's configuration folder"
[[ ! -e $prefix/$program_dir/taravelle.INI ]] || fail "settings were written into the installed program folder"
echo "ok   installed into $prefix"
