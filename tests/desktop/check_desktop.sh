#!/usr/bin/env bash
# The desktop entry and the file types, checked by the desktop's own tools:
# desktop-file-validate accepts the entry; with the file types registered
# in a scratch data folder, xdg-mime names a drawing and a block by their
# extension and by their first bytes; cmake --install puts everything in
# its place. Usage: check_desktop.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1"
build_dir="$2"
for tool in desktop-file-validate update-mime-database xdg-mime mimetype; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

desktop-file-validate "$source_dir/desktop/keldra.desktop" || fail "desktop-file-validate"

mkdir -p "$scratch/data/mime/packages"
cp "$source_dir/desktop/keldra.xml" "$scratch/data/mime/packages/"
XDG_DATA_HOME="$scratch/data" update-mime-database "$scratch/data/mime" > /dev/null
cp "$source_dir/samples/flansch.qld" "$scratch/ohne-endung"
printf 'TBlock\0Tuer' > "$scratch/tuer.qlb"
printf 'TBlock\0Tuer' > "$scratch/block-ohne-endung"
expect() {
    local file="$1" type="$2" got
    got="$(XDG_DATA_HOME="$scratch/data" xdg-mime query filetype "$file")"
    [ "$got" = "$type" ] || fail "$file: \"$got\" instead of \"$type\""
}
expect "$source_dir/samples/flansch.qld" application/x-keldra-drawing
expect "$scratch/ohne-endung" application/x-keldra-drawing
expect "$scratch/tuer.qlb" application/x-keldra-block
expect "$scratch/block-ohne-endung" application/x-keldra-block

cmake --install "$build_dir" --prefix "$scratch/prefix" > /dev/null
for installed in bin/quellin share/applications/keldra.desktop share/mime/packages/keldra.xml \
    share/icons/hicolor/scalable/apps/keldra.svg share/keldra/samples/flansch.qld; do
    [ -e "$scratch/prefix/$installed" ] || fail "cmake --install did not write $installed"
done
echo "desktop entry, file types and installation: OK"
