# Debian's source packages, unpacked into "$work" (set by the caller), for
# the dependencies built for another platform (scripts/build-windows-deps,
# scripts/build-web-deps). Sourced, not run.

# apt-get source needs deb-src entries; derive them from the machine's own
# deb entries (deb822 or one-line format) without naming any host here.
ensure_deb_src() {
  if apt-get source --print-uris libpng1.6 >/dev/null 2>&1; then
    return
  fi
  local out=/etc/apt/sources.list.d/vexlo-deb-src.sources
  : > "$out"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$out" ] || continue
    sed -e 's/^Types: deb$/Types: deb-src/' "$f" >> "$out"
    echo >> "$out"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' \
      > /etc/apt/sources.list.d/vexlo-deb-src.list || true
  fi
  apt-get update -q
}

fetch_source() { # package directory-glob
  local pkg=$1 glob=$2 version
  if ! compgen -G "$work/$glob" >/dev/null; then
    # Try every version the archive lists, newest first: a version can be
    # listed while its files are no longer served.
    for version in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rV); do
      if (cd "$work" && apt-get source -q --download-only "$pkg=$version" >/dev/null 2>&1); then
        (cd "$work" && dpkg-source -x --no-check "${pkg}_${version#*:}.dsc" >/dev/null)
        break
      fi
    done
  fi
  ls -d $work/$glob | head -n 1
}
