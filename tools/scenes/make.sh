#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
#
# Rebuilds assets/scenes/*.jpg from the free photographs that Debian ships.
# The packages are downloaded (not installed) into build/asset-sources and
# unpacked there once; the generator then paints the differences and encodes
# the ten pictures, and the checker confirms the pairs.
# Needs: apt-get (with `apt-get update` done), cjpeg from libjpeg-turbo-progs,
# Debian's /usr/bin/python3 with python3-pil and python3-numpy.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache="$repo/build/asset-sources"
packages=(python3-skimage python-matplotlib-data)

mkdir -p "$cache/x"
for pkg in "${packages[@]}"; do
    if [[ ! -d "$cache/x/$pkg" ]]; then
        if ! compgen -G "$cache/${pkg}_*.deb" >/dev/null; then
            (cd "$cache" && apt-get download "$pkg")
        fi
        debs=("$cache/${pkg}"_*.deb)
        dpkg -x "${debs[-1]}" "$cache/x/$pkg.tmp"
        mv "$cache/x/$pkg.tmp" "$cache/x/$pkg"
    fi
done

/usr/bin/python3 "$repo/tools/scenes/generate.py"
/usr/bin/python3 "$repo/tools/scenes/check.py"
