#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
#
# Rebuilds the title and splash pictures and the marker picture, each with its
# @2x rendition, the main icon and the embedded fonts under assets/. Font
# packages are fetched once into
# build/asset-sources/ and reused; the output is the same on every run.
#
# Needs: apt-get and dpkg (to fetch the font packages), a C compiler with
# libgif-dev, cjpeg (libjpeg-turbo-progs), /usr/bin/python3 with
# python3-pil and python3-fonttools.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
sources="$root/build/asset-sources"

# Font packages and the exact versions the assets were made from.
packages=(
    "fonts-arphic-ukai=0.2.20080216.2-5"
    "fonts-comic-neue=2.51-4"
)

fetch() {
    local pkg="$1" name="${1%%=*}" version="${1#*=}"
    local dir="$sources/$name"
    local deb="$dir/${name}_${version}_all.deb"
    if [[ -d "$dir/root" && -f "$deb" ]]; then
        return
    fi
    mkdir -p "$dir"
    if [[ ! -f "$deb" ]]; then
        echo "fetching $pkg"
        (cd "$dir" && apt-get download -q "$pkg")
        # apt names the file with the epoch escaped; settle on one name.
        local got
        got="$(ls "$dir"/"${name}"_*.deb | head -n 1)"
        [[ "$got" == "$deb" ]] || mv "$got" "$deb"
    fi
    rm -rf "$dir/root"
    dpkg-deb -x "$deb" "$dir/root"
}

for pkg in "${packages[@]}"; do
    fetch "$pkg"
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cc -O2 -Wall -Wextra -std=c11 -o "$work/marker" "$here/marker.c" -lgif -lm
"$work/marker" "$root/assets/marker.gif" 40
"$work/marker" "$root/assets/marker@2x.gif" 80

/usr/bin/python3 "$here/generate.py" --root "$root" --sources "$sources" --work "$work"
/usr/bin/python3 "$here/check.py" --root "$root"
