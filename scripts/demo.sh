#!/usr/bin/env bash
# Builds everything and runs the tests' core program until the desktop tool lands.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
ctest --test-dir build --output-on-failure
