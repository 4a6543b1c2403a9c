#!/usr/bin/env bash
# Fails when a C++ source differs from what clang-format makes of it, so the format holds without
# anyone having to think of it; prints the files that differ and the command that fixes them.
# Usage: check.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 2
# Formatting changes from one clang-format release to the next: the project's is Debian 12's, 14.
format=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z "$format" ]]; then
  echo "format: clang-format is missing (tools/setup.sh installs it)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | sort)
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print | sort)
fi
bad=()
for f in "${files[@]}"; do
  [[ -f "$f" ]] || continue
  "$format" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if ((${#bad[@]})); then
  echo "format: ${#bad[@]} of ${#files[@]} files differ from $("$format" --version | head -n1):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  echo "fix: $(basename "$format") -i ${bad[*]}" >&2
  exit 1
fi
echo "format: all ${#files[@]} files as clang-format makes them"
