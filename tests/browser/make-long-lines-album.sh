#!/usr/bin/env bash
# Makes a web album whose captions are typed as one long line each, as people type them: a
# caption of 400 bytes with a link whose tag spans the 255th byte, where a line read cut
# would leave the link open over the rest of the page, and a long title. Prints the root;
# run the program in DIR with it.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
dir=$1
sample="$(cd "$(dirname "$0")/../../sample" && pwd)"
mkdir -p "$dir"
for picture in IMG001.JPG IMG002.JPG IMG003.JPG; do cp "$sample/$picture" "$dir/"; done

words() { # $1 bytes of words
    local text=""
    while [ ${#text} -lt "$1" ]; do text+="along the harbour wall "; done
    printf '%s' "${text:0:$1}"
}
long="IMG001.JPG $(words 229)<a href=\"https://example.org/harbour\">the harbour's page</a> $(words 99)"
title="A title typed on and on: $(words 280)"
printf '%s\r\n\r\n%s\r\n\r\nIMG002.JPG The second picture\r\n\r\nIMG003.JPG The third\r\n' \
    "$title" "$long" >"$dir/coast.txt"
printf 'coast\n'
