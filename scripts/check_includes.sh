#!/usr/bin/env bash
# Fails when a file includes a layer it may not use. Directions:
#   core <- serial <- protocol <- modem <- profile;  settings uses core and serial;
#   the desktop tool: resources <- ui <- session <- windows <- app, the session and the
#   windows on modem; tools, tests and benchmarks use the core libraries, never the desktop tool
#   (except the harnesses in a gui/ folder, tests/gui and bench/gui, that drive it).
set -euo pipefail
cd "$(dirname "$0")/.."

# folder: the layers its files must not include
gui="ui resources session windows app"
rules=(
  "src/core:serial protocol modem profile settings $gui"
  "src/serial:protocol modem profile settings $gui"
  "src/protocol:modem profile settings $gui"
  "src/modem:profile settings $gui"
  "src/profile:settings $gui"
  "src/settings:protocol modem profile $gui"
  "src/resources:core serial protocol modem profile settings session windows app"
  "src/ui:serial protocol modem profile settings session windows app"
  "src/session:settings windows app"
  "src/windows:settings app"
  "tools:$gui"
  "tests/unit:$gui"
  "tests/support:$gui"
  "tests/e2e:$gui"
  "bench:$gui"
)

status=0
for rule in "${rules[@]}"; do
  folder=${rule%%:*}
  [ -d "$folder" ] || continue
  layers=${rule#*:}
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(${layers// /|})/"
  while IFS= read -r hit; do
    echo "wrong include direction: $hit" >&2
    status=1
  done < <(grep -rnE --include='*.h' --include='*.cpp' --exclude-dir=gui "$pattern" "$folder" || true)
done
[ "$status" -eq 0 ] && echo "include directions: ok"
exit "$status"
