#!/usr/bin/env bash
# The demo renderer's frames, written as PNG files, equal the golden PNGs
# byte for byte: the same pixels, and the same encoder settings and zlib.
#   golden_files.sh GOLDEN OUTDIR DEMO-COMMAND...
set -euo pipefail
golden=$1 out=$2
shift 2
rm -rf "$out" && mkdir -p "$out"
"$@" "$out" >/dev/null
status=0
for frame in "$golden"/*.png; do
  if ! cmp "$frame" "$out/$(basename "$frame")"; then
    status=1
  fi
done
exit $status
