#!/usr/bin/env bash
# The web zip as a host gets it: CPack makes it from this build; it holds
# one folder with the page, the program's .js and .wasm, DATA.QPA, the
# read-me and the fonts' licence and nothing else; unzipped into an empty
# folder and served from there, the page plays in headless chromium: the
# title screen, and Esc there ends the program (the browser driver's short
# run, tests/web/play_in_browser.mjs).
#
#   package_web.sh CPACK CPACK-CONFIG VERSION NODE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cpack=$1 config=$2 version=$3 node=$4

fail() {
  echo "FAIL: $*"
  exit 1
}
artifacts=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cpack" --config "$config" -G ZIP -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -n 20 "$work/cpack.log")"
folder=honomikasa-$version-web
zip=$work/out/$folder.zip
[ -f "$zip" ] || fail "no $folder.zip: $(ls "$work/out")"

mkdir "$work/host"
(cd "$work/host" && cmake -E tar xf "$zip") || fail "cannot unzip $zip"
contents=$(cd "$work/host" && find . -mindepth 1 | sort | tr '\n' ' ')
expected="./$folder ./$folder/DATA.QPA ./$folder/LICENSE-fonts.txt ./$folder/README-ja.txt ./$folder/README.txt ./$folder/honomikasa.js ./$folder/honomikasa.wasm ./$folder/index.html "
[ "$contents" = "$expected" ] || fail "the zip holds: $contents; expected: $expected"
echo "$folder.zip: $contents"

echo "playing $folder.zip from $work/host/$folder"
"$node" "$here/../web/play_in_browser.mjs" --short "$work/host/$folder" "$artifacts"
