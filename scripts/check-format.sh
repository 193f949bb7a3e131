#!/usr/bin/env bash
# Lists every tracked C and C++ source that the project's .clang-format would change, and fails when
# there is one. Run from anywhere; CLANG_FORMAT names another clang-format binary.
#   scripts/check-format.sh            the whole tree
#   scripts/check-format.sh FILE...    just those files
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$clang_format" > /dev/null; then
  echo "check-format: $clang_format not found (apt-get install clang-format)" >&2
  exit 2
fi

if [ "$#" -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
fi

# One line per deviating file, checked in parallel; a file that no longer exists is skipped.
deviating="$(printf '%s\0' "${files[@]}" |
  xargs -0 -r -P "$(nproc)" -n 16 sh -c '
    for file do
      [ -f "$file" ] || continue
      "$0" --style=file "$file" | cmp -s - "$file" || printf "%s\n" "$file"
    done' "$clang_format" | sort)"

if [ -n "$deviating" ]; then
  printf '%s\n' "$deviating"
  echo "check-format: $(printf '%s\n' "$deviating" | wc -l) of ${#files[@]} files deviate from .clang-format" \
    "(fix with: clang-format -i FILE)" >&2
  exit 1
fi
echo "check-format: all ${#files[@]} files follow .clang-format"
