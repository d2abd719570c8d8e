#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop needs of it: the icon,
# the desktop entry and the metainfo where desktops look, a desktop entry whose command is
# a launcher in bin/, and a launcher that starts the copy in the program folder, which
# finds its definition sets there and writes its settings beside them.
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
  "$program_dir"/taravelle "$program_dir"/easy2.ini; do
  [[ -f $prefix/$f ]] || fail "$f is not installed"
done
command=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
[[ -x $prefix/bin/$command ]] || fail "the desktop entry's command \"$command\" is not in bin/"
[[ $(readlink -f "$prefix/bin/$command") == "$prefix/$program_dir/taravelle" ]] ||
  fail "bin/$command does not lead to the program folder"

printf 'close\n' | "$prefix/bin/taravelle-cli" >/dev/null || fail "the installed taravelle-cli does not start"
[[ -f $prefix/$program_dir/taravelle.INI ]] || fail "no settings were written into the writable program folder"
echo "ok   installed into $prefix"
