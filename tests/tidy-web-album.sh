#!/usr/bin/env bash
# Usage: tidy-web-album.sh PROGRAM FOLDER ROOT
#        tidy-web-album.sh PROGRAM --made-by SCRIPT
# Writes the web album of FOLDER with ROOT (or of the album that SCRIPT makes in the folder
# it is given, printing its root) with PROGRAM --web into a scratch folder, FOLDER only
# read, and has Debian's tidy check every page and the folder's index: tidy -q -e must find no error (its warnings
# are allowed). Exit 77 (skipped) when tidy is missing, except under CI=true.
set -euo pipefail
program=$(realpath "$1")
if ! command -v tidy >/dev/null; then
    if [ "${CI:-}" = true ]; then echo "tidy is missing" >&2; exit 1; fi
    echo "skipped: no tidy on PATH (Debian's tidy)"
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ "$2" = --made-by ]; then
    folder=$scratch/album
    root=$(bash "$3" "$folder")
else
    folder=$2
    root=$3
fi
(cd "$folder" && setsid -w "$program" --web "$scratch/web" "$root" </dev/null >/dev/null)
status=0
pages=0
for page in "$scratch"/web/*.htm "$scratch"/web/index.html; do
    pages=$((pages + 1))
    # tidy's status: 0 clean, 1 warnings only, 2 errors.
    said=0
    tidy -q -e "$page" 2>"$scratch/said" || said=$?
    if [ "$said" -ge 2 ] || grep -q ' - Error: ' "$scratch/said"; then
        echo "FAIL: ${page##*/}:" >&2
        cat "$scratch/said" >&2
        status=1
    fi
done
[ "$pages" -gt 0 ] || { echo "FAIL: no page written" >&2; exit 1; }
echo "$pages pages checked by tidy"
exit "$status"
