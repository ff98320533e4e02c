#!/usr/bin/env bash
# Fails when a file includes a layer it may not use. Directions:
#   core <- serial <- protocol <- modem <- profile;  netmap on modem;  settings uses core and serial;
#   the desktop tool: resources (on core alone) <- ui <- session <- windows <- app, the session and the
#   windows on modem; the sources (src/) never use the tools, tests or benchmarks; each tool
#   stands alone (veskctl and vesksim use neither the other nor the desktop tool); tests,
#   benchmarks and fuzz targets use the core libraries and the tools, never the desktop tool
#   (except the harnesses in a gui/ folder, tests/gui and bench/gui, that drive it).
#
# Every quoted include is resolved to the file it names, the way the compiler finds it (beside
# the including file first, then the project's include folders), and the layer of that file is
# judged, so that "../app/x.h" counts as app like "app/x.h" does. Includes that name no file of
# the project (generated headers such as vesk_version.h) are left alone.
#
# Usage: check_includes.sh [ROOT]   (ROOT: the tree to check, by default this repository)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# The folders the build puts on the include path, after the including file's own folder.
include_dirs=(src tools/veskctl tools/vesksim tests/support tests/gui bench/driver)

# folder: the layers its files must not include
gui="ui resources session windows app"
outside="veskctl vesksim tests bench fuzz"
rules=(
  "src/core:serial protocol modem profile netmap settings $gui $outside"
  "src/serial:protocol modem profile netmap settings $gui $outside"
  "src/protocol:modem profile netmap settings $gui $outside"
  "src/modem:profile netmap settings $gui $outside"
  "src/profile:netmap settings $gui $outside"
  "src/netmap:profile settings $gui $outside"
  "src/settings:protocol modem profile netmap $gui $outside"
  "src/resources:serial protocol modem profile netmap settings session windows app $outside"
  "src/ui:serial protocol modem profile netmap settings session windows app $outside"
  "src/session:netmap settings windows app $outside"
  "src/windows:settings app $outside"
  "src/app:$outside"
  "tools/veskctl:$gui vesksim tests bench fuzz"
  "tools/vesksim:$gui veskctl tests bench fuzz"
  "tests/unit:$gui"
  "tests/support:$gui"
  "tests/e2e:$gui"
  "bench:$gui"
  "fuzz:$gui"
)

# Sets `normalized` to the path with "." and ".." taken out ("src/windows/../app/x.h" ->
# "src/app/x.h"); empty when it climbs out of the tree. (No subshells: this runs for every include.)
normalize() {
  local -a parts=() out=()
  local part
  normalized=
  IFS=/ read -r -a parts <<<"$1"
  for part in "${parts[@]}"; do
    case "$part" in
      "" | .) ;;
      ..)
        [ "${#out[@]}" -gt 0 ] || return 0
        unset 'out[${#out[@]}-1]'
        ;;
      *) out+=("$part") ;;
    esac
  done
  local IFS=/
  normalized="${out[*]}"
}

# Sets `target` to the project file that an include of `name` in the folder `dir` means, or empty.
resolve() {
  local dir=$1 name=$2 base
  target=
  for base in "$dir" "${include_dirs[@]}"; do
    normalize "$base/$name"
    if [ -n "$normalized" ] && [ -f "$normalized" ]; then
      target=$normalized
      return
    fi
  done
}

# Sets `layer` to the layer a project file belongs to: the folder under src/ or tools/, or
# tests, bench, fuzz.
layer_of() {
  local rest
  case "$1" in
    src/* | tools/*)
      rest=${1#*/}
      layer=${rest%%/*}
      ;;
    tests/* | bench/* | fuzz/*) layer=${1%%/*} ;;
    *) layer= ;;
  esac
}

status=0
for rule in "${rules[@]}"; do
  folder=${rule%%:*}
  [ -d "$folder" ] || continue
  forbidden=" ${rule#*:} "
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    name=${BASH_REMATCH[1]}
    resolve "${file%/*}" "$name"
    [ -n "$target" ] || continue
    layer_of "$target"
    if [ -n "$layer" ] && [[ "$forbidden" == *" $layer "* ]]; then
      echo "wrong include direction: $file:$line: \"$name\" is $target ($layer)" >&2
      status=1
    fi
  done < <(grep -rnE --include='*.h' --include='*.cpp' --exclude-dir=gui '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder" || true)
done
[ "$status" -eq 0 ] && echo "include directions: ok"
exit "$status"
