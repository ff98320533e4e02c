#!/usr/bin/env bash
# Builds the Debian source and binary packages (dpkg-buildpackage) and checks them as a user's
# machine meets them: the contents, the hardening of the programs, the icon within its canvas,
# the desktop entry, the AppStream metainfo, lintian on both packages, then installs the
# package, runs the installed programs, their manual pages and the shell completion, and
# removes it again without trace. Run as root on a machine where veskconfig is not installed
# otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh lintian desktop-file-utils appstream man-db bash-completion zsh binutils imagemagick librsvg2-bin
deb=$(./scripts/package.sh | tail -n 1)
changes=${deb%_*}_$(dpkg --print-architecture).changes
version=$(sed -n 's/^project(veskConfig VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
app_id=$(sed -n 's/^VESK_APP_ID:STRING=//p' "$(dirname "$deb")"/veskconfig-*/obj-*/CMakeCache.txt)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {  # check NAME COMMAND...: runs the command, counts and reports the result
  local name=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    passed=$((passed + 1))
    echo "ok   $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
    sed 's/^/     /' "$work/out"
  fi
}

echo "== $deb"
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/contents"
expected=(
  /usr/bin/veskConfig /usr/bin/veskctl /usr/bin/vesksim
  "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml"
  "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  /usr/share/man/man1/veskConfig.1.gz /usr/share/man/man1/veskctl.1.gz /usr/share/man/man1/vesksim.1.gz
  /usr/share/bash-completion/completions/veskctl /usr/share/zsh/vendor-completions/_veskctl
  /usr/share/doc/veskconfig/copyright /usr/share/doc/veskconfig/changelog.gz
  /usr/share/doc/veskconfig/json.md /usr/share/doc/veskconfig/veskctl.schema.json
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for path in "${expected[@]}"; do
  check "package holds $path" grep -qxF "$path" "$work/contents"
done
check "package version is $version" test "$(dpkg-deb -f "$deb" Version)" = "$version"
check "dependencies from the libraries (Qt among them)" grep -q libqt6widgets6 <(dpkg-deb -f "$deb" Depends)
check "Qt's Russian catalogue for its own dialogs" grep -q qt6-translations-l10n <(dpkg-deb -f "$deb" Depends)

dpkg-deb -x "$deb" "$work/root"
check "desktop-file-validate" desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app_id.metainfo.xml"
check "icon PNGs have their sizes" bash -c '
  for f in "$1"/usr/share/icons/hicolor/*x*/apps/*.png; do
    size=${f%/apps/*}; size=${size##*/}
    file "$f" | grep -q "PNG image data, ${size/x/ x }," || { echo "$f: $(file -b "$f")"; exit 1; }
  done' _ "$work/root"
# The outer ring of pixels of an image is transparent: nothing of the drawing reaches the edge.
border_clear() {  # border_clear PNG
  local max
  max=$(convert "$1" -alpha extract \( +clone -fill black -colorize 100 -shave 1x1 -bordercolor white -border 1x1 \) \
    -compose multiply -composite -format '%[max]' info:)
  [ "$max" = 0 ] || { echo "$1: a pixel of the outer ring has alpha $max"; return 1; }
}
svg="$work/root/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
check "SVG icon: the canvas is its viewBox from 0 0" bash -c '
  head=$(grep -o "<svg [^>]*>" "$1")
  read -r x y w h < <(sed -n "s/.* viewBox=\"\([^\"]*\)\".*/\1/p" <<<"$head")
  echo "$head"; [ "$x $y" = "0 0" ] && grep -q " width=\"$w\" height=\"$h\"" <<<"$head"' _ "$svg"
check "SVG icon rendered at 48 px: the drawing within the canvas" bash -c \
  "$(declare -f border_clear); rsvg-convert -w 48 -h 48 -o \"\$2\" \"\$1\" && border_clear \"\$2\"" _ "$svg" "$work/svg48.png"
# At 16 px the free edge of the drawing is one pixel, which the smoothing of its edges reaches.
for size in 22 24 32 48 64 128 256; do
  check "PNG icon ${size} px: the drawing within the canvas" \
    border_clear "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
done
for program in veskConfig veskctl vesksim; do
  check "$program hardened: PIE, relro, bind now, stack protector, fortify" bash -c '
    f=$1
    readelf -hW "$f" | grep -Eq "Type: +DYN" || { echo "not PIE"; exit 1; }
    readelf -lW "$f" | grep -q GNU_RELRO || { echo "no relro"; exit 1; }
    readelf -dW "$f" | grep -Eq "BIND_NOW|FLAGS_1.* NOW" || { echo "no bind now"; exit 1; }
    readelf -sW --dyn-syms "$f" | grep -q __stack_chk_fail || { echo "no stack protector"; exit 1; }
    readelf -sW --dyn-syms "$f" | grep -Eq "__[a-z0-9_]+_chk(@|$)" || { echo "no fortified function"; exit 1; }' \
    _ "$work/root/usr/bin/$program"
done
check "zsh completion parses" zsh -n "$work/root/usr/share/zsh/vendor-completions/_veskctl"
# Source and binary package; the informational and pedantic tags are listed too, for a reader.
lintian_status=0
lintian --allow-root --fail-on error --display-info --pedantic "$changes" >"$work/lintian" 2>&1 || lintian_status=$?
sed 's/^/     lintian: /' "$work/lintian"
check "lintian: no errors, source and binary" test "$lintian_status" = 0
check "lintian: no hardening tag" bash -c '! grep -i hardening "$1"' _ "$work/lintian"

echo "== installed"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "./$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; exit 1; }
home="$work/home"
mkdir -p "$home"
run_user() { env -i HOME="$home" XDG_CONFIG_HOME="$home/.config" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }
for program in veskConfig veskctl vesksim; do
  check "$program --version" test "$(run_user "/usr/bin/$program" --version)" = "$program $version"
done
check "veskctl ports" run_user /usr/bin/veskctl ports
check "man veskctl" bash -c 'man -w veskctl | grep -qx /usr/share/man/man1/veskctl.1.gz &&
  MANWIDTH=80 man veskctl 2>&1 | grep -q "read and configure a mesh radio modem"'
check "veskctl(1) and --help name the installed JSON contract and schema" bash -c '
  named=$( (zcat /usr/share/man/man1/veskctl.1.gz; /usr/bin/veskctl --help) | grep -o "/usr/share/doc/veskconfig/[a-z.]*" | sort -u)
  echo "$named"; [ "$(wc -l <<<"$named")" = 2 ] || exit 1
  while read -r path; do [ -s "$path" ] || { echo "missing: $path"; exit 1; }; done <<<"$named"'
for page in veskConfig veskctl vesksim; do
  check "man $page renders without warnings" bash -c \
    "test -z \"\$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l /usr/share/man/man1/$page.1.gz 2>&1 >/dev/null)\""
done
# Completion as bash does it on Tab: the loader finds the installed script by the command's name.
complete_words() {  # complete_words WORD... : what Tab offers after the words (the last one is being typed)
  run_user bash -c '
    source /usr/share/bash-completion/bash_completion
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _completion_loader veskctl
    _veskctl veskctl "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$@" 2>&1
}
complete_words veskctl wr >"$work/commands"
complete_words veskctl write --pa >"$work/write_options"
complete_words veskctl --pa >"$work/global_options"
complete_words veskctl read --parity e >"$work/values"
check "bash completes commands" test "$(cat "$work/commands")" = write
check "bash completes options of a command" grep -qx -- --pan-id "$work/write_options"
check "bash completes global options" grep -qx -- --parity "$work/global_options"
check "bash completes option values" test "$(cat "$work/values")" = even

echo "== removed"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q veskconfig >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
check "package is gone" bash -c '! dpkg-query -W -f="\${Status}" veskconfig 2>/dev/null | grep -q installed'
check "no file of the package is left" bash -c 'while read -r p; do
    [ -d "$p" ] || [ ! -e "$p" ] || { echo "left: $p"; exit 1; }; done <"$1"' _ "$work/contents"
echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
