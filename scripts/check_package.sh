#!/usr/bin/env bash
# Builds the Debian package and checks it as a user's machine meets it: its contents, the
# desktop entry, the AppStream metainfo, lintian, then installs it, runs the installed
# programs, their manual pages and the shell completion, and removes it again without trace.
# Run as root on a machine where veskconfig is not installed otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh lintian desktop-file-utils appstream man-db bash-completion zsh
deb=$(./scripts/package.sh | tail -n 1)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "${BUILD_DIR:-build}/CMakeCache.txt")
app_id=$(sed -n 's/^VESK_APP_ID:STRING=//p' "${BUILD_DIR:-build}/CMakeCache.txt")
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
check "zsh completion parses" zsh -n "$work/root/usr/share/zsh/vendor-completions/_veskctl"
check "lintian: no errors" lintian --allow-root --fail-on error "$deb"
[ "$failed" -gt 0 ] || sed 's/^/     lintian: /' "$work/out"  # its warnings and notes, for a reader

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
