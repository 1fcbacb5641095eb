#!/usr/bin/env bash
# Makes a browser album of names that Linux allows and a browser reads otherwise: the
# sample pictures copied into DIR under long camera names, names whose caption spells
# them in another case, names with '#', '%', '?', '&' and accents, and a caption file
# whose root is UTF-8 of more than 12 bytes, cut inside a character at the 12th, and whose
# title line says its language in its opening tag. The album spans two pages and the
# closing page. Prints the root; run the program in DIR with it.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
dir=$1
sample="$(cd "$(dirname "$0")/../../sample" && pwd)"
mkdir -p "$dir"

# The 12th byte of this root is the first of the two of "ß".
root='Urlaub-Grüße-2024'

# Each row: the sample picture, the name on disk, the name the caption file gives, the
# caption. Two files differ only in case (BOAT.jpg, Boat.jpg): a caption in a third
# spelling shows the first of them in byte order.
rows=(
    "IMG001.JPG|IMG_20240101_123456.jpg|IMG_20240101_123456.jpg|Same day, same first 12 characters"
    "IMG002.JPG|IMG_20240101_999999.jpg|IMG_20240101_999999.jpg|and another of that day"
    "IMG003.JPG|PXL_20231224_180000123.jpg|pxl_20231224_180000123.JPG|Phone name, caption in lower case"
    "IMG004.JPG|Harbour.JPG|harbour.jpg|The harbour, the caption spelt in another case"
    "IMG005.JPG|BOAT.jpg|boat.JPG|Boats: two files differ only in case"
    "IMG006.JPG|Boat.jpg|Boat.jpg|The other boat, spelt exactly"
    "IMG007.JPG|party#1.jpg|party#1.jpg|Party number 1 & friends"
    "IMG008.JPG|x%41.jpg|x%41.jpg|100% not an A"
    "IMG009.JPG|q?mark.jpg|q?mark.jpg|Why? A question mark"
    "IMG010.JPG|a&copy.jpg|a&copy.jpg|&copy; stays as typed in the caption, the name is shown as it is"
    "IMG001.JPG|Café-Grüße.jpg|café-grüße.jpg|Accents on page 2"
    "IMG002.JPG|Ñandú\"quoted\".jpg|Ñandú\"quoted\".jpg|Quotes and letters beyond a to z"
    "IMG003.JPG|back\\slash.jpg|back\\slash.jpg|A backslash"
)

captions="<span lang=\"en-US\">Linux names: long, case, #, %, ?, & and accents</span>"$'\r\n\r\n'
for row in "${rows[@]}"; do
    IFS='|' read -r picture disk caption text <<<"$row"
    cp "$sample/$picture" "$dir/$disk"
    captions+="$caption $text"$'\r\n\r\n'
done
printf '%s' "$captions" >"$dir/$root.txt"
printf '%s\n' "$root"
