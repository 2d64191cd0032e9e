#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
#
# Rebuilds assets/scenes/*.jpg (single and double size) from the free
# photographs that Debian ships. The packages are downloaded (not installed)
# into build/asset-sources and unpacked there once; the generator then edits
# the photographs and encodes the twenty pictures, and the checker confirms
# the pairs and the marker rings over them (so run tools/art/make.sh first
# when the marker changes).
# Needs: apt-get (with `apt-get update` done), cjpeg from libjpeg-turbo-progs,
# Debian's /usr/bin/python3 with python3-pil, python3-numpy and python3-opencv.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache="$repo/build/asset-sources"

# The packages and the exact versions the pictures were made from.
packages=(
    "plasma-workspace-wallpapers=4:5.27.5-2"
    "palapeli-data=4:22.12.3-1"
    "lomiri-wallpapers-16.04=20.04.0-2"
)

mkdir -p "$cache/x"
for pinned in "${packages[@]}"; do
    pkg=${pinned%%=*}
    if [[ ! -d "$cache/x/$pkg" ]]; then
        if ! compgen -G "$cache/${pkg}_*.deb" >/dev/null; then
            (cd "$cache" && apt-get download -q "$pinned")
        fi
        debs=("$cache/${pkg}"_*.deb)
        rm -rf "$cache/x/$pkg.tmp"
        dpkg -x "${debs[-1]}" "$cache/x/$pkg.tmp"
        mv "$cache/x/$pkg.tmp" "$cache/x/$pkg"
    fi
done

/usr/bin/python3 "$repo/tools/scenes/generate.py"
/usr/bin/python3 "$repo/tools/scenes/check.py"
