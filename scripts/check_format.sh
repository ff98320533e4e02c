#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as .clang-format says; with --fix,
# formats them in place. Only the files git knows are looked at.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh clang-format >/dev/null
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "format: the files above differ from .clang-format; run scripts/check_format.sh --fix" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
