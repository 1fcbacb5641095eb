#!/usr/bin/env bash
# Usage: tidy-web-album.sh PROGRAM FOLDER ROOT
# Writes the web album of FOLDER with ROOT (PROGRAM --web, into a scratch folder; FOLDER is
# only read) and has Debian's tidy check every page: tidy -q -e must find no error (its
# warnings are allowed). Exit 77 (skipped) when tidy is missing, except under CI=true.
set -euo pipefail
program=$(realpath "$1")
folder=$2
root=$3
if ! command -v tidy >/dev/null; then
    if [ "${CI:-}" = true ]; then echo "tidy is missing" >&2; exit 1; fi
    echo "skipped: no tidy on PATH (Debian's tidy)"
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$folder" && setsid -w "$program" --web "$scratch/web" "$root" </dev/null >/dev/null)
status=0
pages=0
for page in "$scratch"/web/*.htm; do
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
