#!/usr/bin/env bash
# Makes a browser album whose captions are UTF-8 beyond ASCII, as an album in any language
# but English is: the sample pictures copied into DIR, and a caption file saved as an editor
# may save it, with a byte-order mark before the title. The root is ASCII, so the captions
# alone make the pages UTF-8. The album spans two pages and the closing page. Prints the
# root; run the program in DIR with it.
set -euo pipefail
dir=${1:?usage: $0 DIR}
sample="$(cd "$(dirname "$0")/../../sample" && pwd)"
mkdir -p "$dir"
root=crete

# Each row: the sample picture, the caption; a "|" starts a further caption line.
rows=(
    "IMG001.JPG|Heraklion harbour at dawn – Ηράκλειο"
    "IMG002.JPG|Fishing boats at Chaniá|the café owner’s nephew waves"
    "IMG003.JPG|Market in Rethymno: olives, raki, thyme honey"
    "IMG004.JPG|Agios Nikólaos, the church of St. Nicholas"
    "IMG005.JPG|Lunch with Jürgen and Zoë – naïve art on the walls"
    "IMG006.JPG|The lighthouse, « fermé » for the season"
    "IMG007.JPG|Samariá gorge, 16 km — Übermüdet but happy"
    "IMG008.JPG|Rock pools at Balos ☀"
    "IMG009.JPG|Old town of Chaniá, façades in ochre"
    "IMG010.JPG|Evening at Elafonisi 🌅"
    "sky.gif|Sky over Knossós, ½ cloud"
    "map.bmp|Map of the walk: Iráklio → Chaniá"
)

captions=$'\xef\xbb\xbf''Summer in Crete – June 2024'$'\r\n\r\n'
for row in "${rows[@]}"; do
    IFS='|' read -r picture text more <<<"$row"
    cp "$sample/$picture" "$dir/$picture"
    captions+="$picture $text"$'\r\n'
    [ -n "${more:-}" ] && captions+="$more"$'\r\n'
    captions+=$'\r\n'
done
printf '%s' "$captions" >"$dir/$root.txt"
printf '%s\n' "$root"
