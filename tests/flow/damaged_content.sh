#!/usr/bin/env bash
# Runs the game headless on a copy of the content with one file damaged, through a script, and
# checks that the failure was told in ERRORS error lines, each naming the file:
#   damaged_content.sh BINARY CONTENT FILE[,FILE...] cut|type SCRIPT ERRORS
# (several files when the game picks one of them at random: the opponent's templates).
# cut: the file's first half (broken JSON or a truncated binary); type: the first number in it
# becomes a string (well-formed JSON, one wrong-typed value).
set -euo pipefail
binary=$1 content=$2 file=$3 damage=$4 script=$5 errors=$6
work=$(mktemp -d "${TMPDIR:-/tmp}/burrow-damaged.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
spoil() {
  local target=$work/content/$1
  case $damage in
    cut) head -c $(( $(stat -c %s "$target") / 2 )) "$target" >"$work/cut" && mv "$work/cut" "$target" ;;
    type) python3 - "$target" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
def spoil(value):
    items = value.items() if isinstance(value, dict) else enumerate(value) if isinstance(value, list) else []
    for key, inner in items:
        if isinstance(inner, (int, float)) and not isinstance(inner, bool):
            value[key] = "damaged"
            return True
        if spoil(inner):
            return True
    return False
assert spoil(doc), "no number to spoil in " + path
json.dump(doc, open(path, "w"))
PY
    ;;
    *) echo "unknown damage $damage" >&2; exit 2 ;;
  esac
}
IFS=, read -r -a files <<<"$file"
for f in "${files[@]}"; do spoil "$f"; done
status=0
"$binary" --headless --seconds 120 --content "$work/content" --prefs "$work/prefs.db" --script "$script" \
  >"$work/log" 2>&1 || status=$?
fail() { cat "$work/log"; echo "damaged_content: $file ($damage): $*" >&2; exit 1; }
[ "$status" = 0 ] || fail "the script failed (status $status)"
count=$(grep -c '^\[error\] ' "$work/log" || true)
[ "$count" = "$errors" ] || fail "$count error lines, expected $errors"
names=()
for f in "${files[@]}"; do names+=(-e "${f%.*}"); done
if grep '^\[error\] ' "$work/log" | grep -vqF "${names[@]}"; then fail "an error line names none of $file"; fi
grep '^\[error\] ' "$work/log"
