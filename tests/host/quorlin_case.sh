#!/bin/sh
# One case of the demo host, run as a user would run it:
#   quorlin_case.sh QUORLIN CASE SCRATCH_DIRECTORY REFUSING_MODULE CANCELLING_MODULE DATA_DIRECTORY FOREIGN_MODULE
# REFUSING_MODULE is a layer module under the tip palette's class name whose
# records cannot be written; CANCELLING_MODULE one of the layer kind
# CancellingLayer whose dialog always cancels; DATA_DIRECTORY holds the
# pictures the tip cases cut; FOREIGN_MODULE is a layer module under the
# route map's class name whose model is no route map. Prints what went wrong
# and exits 1 when the case fails.
set -u
quorlin=$1
case_name=$2
scratch=$3
refusing_module=$4
cancelling_module=$5
data=$6
foreign_module=$7
plugins=$(dirname "$quorlin")/../plugins
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$scratch"
mkdir -p "$scratch/work"
cd "$scratch/work" || exit 1

fail() {
    echo "FAIL ($case_name): $*"
    exit 1
}

# Runs quorlin with the arguments; its streams go to ../out and ../err.
run() {
    "$quorlin" "$@" >../out 2>../err
    status=$?
}

expect_status() {
    [ "$status" -eq "$1" ] || fail "exit status $status, wanted $1 for: $2; stderr: $(cat ../err)"
}

expect_line() {
    grep -qxF -- "$1" ../out || fail "no line '$1' in output:
$(cat ../out)"
}

# A failure says so in exactly one line of its own.
expect_one_error_line() {
    [ "$(wc -l <../err)" -eq 1 ] || fail "stderr is not one line: $(cat ../err)"
    grep -q '^quorlin: ' ../err || fail "stderr does not start with 'quorlin: ': $(cat ../err)"
}

# Standard error is exactly this one line and nothing came on standard output.
expect_error() {
    printf '%s\n' "$1" | cmp -s - ../err || fail "stderr is not '$1': $(cat ../err)"
    [ ! -s ../out ] || fail "printed on stdout: $(cat ../out)"
}

expect_no_files() {
    leftover=$(ls -A)
    [ -z "$leftover" ] || fail "files left behind: $leftover"
}

# A copy of the build's plug-in directory at SCRATCH/NAME without the named
# modules.
plugin_copy() {
    copy=$scratch/$1
    shift
    mkdir -p "$copy"
    cp "$plugins"/*.so "$copy"/ || fail "cannot copy the plug-ins"
    for module in "$@"; do
        rm "$copy/$module" || fail "no module $module"
    done
}

# Bytes of a file as lowercase hex pairs separated by single spaces.
hex() {
    od -An -v -tx1 -j "$2" -N "$3" "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
}

# Runs one route edit on $file that must succeed.
route_edit() {
    run route "$file" "$@"
    expect_status 0 "route $file $*"
}

# Lays out on the board page of a new document FILE the route map that
# DATA/route-map-small.nbx holds: two areas, three stations (one without an
# area; texts with a double quote, backslashes and 表, whose second
# Shift-JIS byte is a backslash) and two links. With "gaps" as a second
# argument, a station made before each of the three and removed afterwards
# leaves them the identifiers 2, 4 and 6 instead of 1, 2 and 3.
small_route_map() {
    file=$1
    gaps=${2:-}
    run new "$file"
    expect_status 0 "new $file"
    route_edit add-area 北部 --color 10,20,30
    route_edit add-area 南部 --color 0,128,255
    [ -z "$gaps" ] || route_edit add-station gap 0 0
    route_edit add-station 'say "hi"' 40 60 --area 1 --stop 表示 --forced-stop
    [ -z "$gaps" ] || route_edit add-station gap 0 0
    route_edit add-station 'C:\dir' -5 2147483647 --area 2 --pass 'a\b' --stop-over
    [ -z "$gaps" ] || route_edit add-station gap 0 0
    route_edit add-station 森 0 -2147483648 --forced-stop --stop-over
    if [ -z "$gaps" ]; then
        route_edit add-link 1 2
        route_edit add-link 3 1
    else
        route_edit add-link 2 4
        route_edit add-link 6 2
        for gap in 1 3 5; do
            route_edit remove-station $gap
        done
    fi
}

# Text written as UTF-8 lines on standard input, as the route map file holds
# it: Shift-JIS, each line ended by CR LF.
nbx_text() {
    iconv -f UTF-8 -t CP932 | sed 's/$/\r/'
}

case "$case_name" in
new-document)
    run new-document
    expect_status 0 "new-document"
    cat >../expected <<'EOF'
document "" WYNDocument
  page 1 "ボード" WYNBoardPage 640x480
    layer 1 "背景" BasicGroupLayer children 0
    layer 2 "ルートマップ" WYNRouteMapLayer 640x480
    layer 3 "キャラクタ類" BasicGroupLayer children 0
  page 2 "チップ" WYNBufferPage 256x256
    layer 1 "チップバッファ" TipPaletteLayer 256x256
  palettes 0
EOF
    cmp -s ../expected ../out || fail "tree differs:
$(diff ../expected ../out)"
    expect_no_files
    ;;
round-trip)
    run new --board-size 800x600 --buffer-size 300x200 board.qld
    expect_status 0 "new"
    [ "$(ls -A)" = "board.qld" ] || fail "new left: $(ls -A)"
    run info board.qld
    expect_status 0 "info"
    expect_line 'document "" WYNDocument'
    expect_line '  page 1 "ボード" WYNBoardPage 800x600'
    expect_line '    layer 1 "背景" BasicGroupLayer children 0'
    expect_line '    layer 2 "ルートマップ" WYNRouteMapLayer 800x600'
    expect_line '    layer 3 "キャラクタ類" BasicGroupLayer children 0'
    expect_line '  page 2 "チップ" WYNBufferPage 300x200'
    # The tip buffer fills its page with as many whole 16 x 16 tips as fit.
    expect_line '    layer 1 "チップバッファ" TipPaletteLayer 288x192'
    ;;
render)
    run new --board-size 800x600 board.qld
    expect_status 0 "new"
    run render board.qld 1 page.png
    expect_status 0 "render by number"
    # Signature, then the IHDR chunk: length 13, width 800, height 600,
    # 8 bits a sample, colour type 2 (RGB).
    header=$(hex page.png 0 26)
    [ "$header" = "89 50 4e 47 0d 0a 1a 0a 00 00 00 0d 49 48 44 52 00 00 03 20 00 00 02 58 08 02" ] ||
        fail "not an 800 x 600 RGB PNG: $header"
    run render board.qld "ボード" named.png
    expect_status 0 "render by name"
    cmp -s page.png named.png || fail "the page named and the page numbered differ"
    ;;
missing-file)
    run info missing.qld
    expect_status 1 "info of a missing file"
    expect_one_error_line
    [ ! -s ../out ] || fail "printed on stdout: $(cat ../out)"
    run render missing.qld 1 page.png
    expect_status 1 "render of a missing file"
    expect_one_error_line
    expect_no_files
    ;;
bad-usage)
    for arguments in "new-document --bogus" "new-document --board-size" "new-document --board-size wide" \
        "info" "render a.qld 1" "frobnicate" "--plugins" "" "add-layer a.qld 1" "add-layer a.qld 1 K extra" \
        "add-layer a.qld 1 K --grid" "add-layer a.qld 1 K --tip-size" "add-layer a.qld 1 K --board-size 8x8"; do
        # Word splitting of the argument list is intended here.
        # shellcheck disable=SC2086
        run $arguments
        expect_status 2 "quorlin $arguments"
        grep -q '^quorlin: \|^usage: ' ../err || fail "no message for: quorlin $arguments"
    done
    expect_no_files
    ;;
refused-size)
    # Every value is checked before a dialog runs: a dialog would refuse or
    # misread it and the document would come out with another size.
    while IFS= read -r size; do
        for option in --board-size --buffer-size; do
            message="quorlin: $option $size: a size is WIDTHxHEIGHT, each side 1 to 4096"
            run new-document "$option" "$size"
            expect_status 2 "new-document $option '$size'"
            expect_error "$message"
            run new "$option" "$size" board.qld
            expect_status 2 "new $option '$size'"
            expect_error "$message"
            expect_no_files
        done
    done <<'EOF'
-5x10
10x-5
0x10
256x0
0x0
4097x480
480x4097
4096x99999999999
2147483648x10
+5x10
 5x10
5x10 
5X10
ax10
10xb
10x10x
10x
x10
10
x

EOF
    ;;
size-bounds)
    run new-document --board-size 1x4096 --buffer-size 4096x1
    expect_status 0 "new-document at the bounds"
    expect_line '  page 1 "ボード" WYNBoardPage 1x4096'
    expect_line '  page 2 "チップ" WYNBufferPage 4096x1'
    ;;
size-without-page)
    # Nobody runs the buffer page's dialog when its kind is not installed: the
    # size asked for must not pass unnoticed.
    plugin_copy no-buffer-page WYNBufferPage.so
    run --plugins ../no-buffer-page new-document --buffer-size 300x200
    expect_status 1 "a buffer size without a buffer page"
    expect_error "quorlin: --buffer-size 300x200: the new document has no WYNBufferPage page"
    run --plugins ../no-buffer-page new --buffer-size 300x200 board.qld
    expect_status 1 "saving a buffer size without a buffer page"
    expect_error "quorlin: --buffer-size 300x200: the new document has no WYNBufferPage page"
    expect_no_files
    ;;
help)
    for word in help --help -h; do
        run "$word"
        expect_status 0 "quorlin $word"
        [ "$(head -n 1 ../out)" = "usage: quorlin [--plugins DIR] COMMAND ARGS..." ] ||
            fail "no usage on stdout for $word: $(cat ../out)"
        expect_line "  render FILE PAGE OUT.png          draw a page (number or name) as a PNG picture"
        expect_line "  add-layer FILE PAGE KIND [TIPS]   add a layer of the kind (class name) after the page's layers, save FILE"
        expect_line "  route FILE ROUTE                  list or change the route map of the board page; a change saves FILE"
        expect_line "  export-nbx FILE OUT.nbx           write the route map of the board page to OUT.nbx as Scheme definitions"
        expect_line "  import-nbx FILE IN.nbx            add the areas, stations and links of IN.nbx to the route map of the board page, save FILE"
        expect_line "       edit ID... [EDITS], hint X Y (stations by identifier, areas by number from 1)"
        # A synopsis too long for its column has its description below it.
        expect_line "  place FILE PAGE LAYER C R FROM-PAGE FROM-LAYER TC TR [TURN]"
        expect_line "                                    put tip (TC, TR) of a tip layer on cell (C, R) of a tip canvas, save FILE"
        [ ! -s ../err ] || fail "printed on stderr for $word: $(cat ../err)"
    done
    run frobnicate
    expect_status 2 "an unknown command"
    [ "$(head -n 1 ../err)" = "quorlin: unknown command frobnicate" ] || fail "unknown command: $(cat ../err)"
    grep -qxF "usage: quorlin [--plugins DIR] COMMAND ARGS..." ../err || fail "no usage on stderr: $(cat ../err)"
    [ ! -s ../out ] || fail "printed on stdout: $(cat ../out)"
    expect_no_files
    ;;
plugin-directory)
    echo "not a directory" >../plain-file
    for arguments in "--plugins ../none new-document" "plugins ../none"; do
        # shellcheck disable=SC2086
        run $arguments
        expect_status 1 "quorlin $arguments"
        expect_error "quorlin: ../none: no such plug-in directory"
    done
    for arguments in "--plugins ../plain-file new-document" "plugins ../plain-file"; do
        # shellcheck disable=SC2086
        run $arguments
        expect_status 1 "quorlin $arguments"
        expect_error "quorlin: ../plain-file: a plug-in directory must be a directory"
    done
    run --plugins ../none new board.qld
    expect_status 1 "new with no plug-in directory"
    expect_no_files
    ;;
skipped-modules)
    plugin_copy with-strays
    echo "not a module" >"$scratch/with-strays/broken.so"
    echo "notes" >"$scratch/with-strays/notes.txt"
    run plugins "$scratch/with-strays"
    expect_status 0 "plugins with a broken module"
    expect_line "  0  WYNDocument"
    [ "$(grep -c '^skipped: ' ../out)" -eq 1 ] || fail "not exactly one module skipped: $(cat ../out)"
    # The skipped modules come last, after every registry.
    tail -n 1 ../out | grep -q "^skipped: $scratch/with-strays/broken.so: ." ||
        fail "broken.so is not listed last: $(cat ../out)"
    run plugins
    expect_status 0 "plugins of the build"
    ! grep -q '^skipped: ' ../out || fail "the build's modules are skipped: $(cat ../out)"
    ;;
temporary-file)
    # Files and directories of the user's that look like temporary names are
    # never opened, replaced or removed.
    echo "the user's own" >board.qld.tmp
    mkdir page.png.tmp
    run new board.qld
    expect_status 0 "new beside board.qld.tmp"
    run render board.qld 1 page.png
    expect_status 0 "render beside an empty directory page.png.tmp"
    [ "$(cat board.qld.tmp)" = "the user's own" ] || fail "board.qld.tmp was changed"
    [ -d page.png.tmp ] || fail "the directory page.png.tmp was removed"
    run new --board-size 800x600 board.qld
    expect_status 0 "new over an existing document"
    run info board.qld
    expect_line '  page 1 "ボード" WYNBoardPage 800x600'
    [ "$(ls -A | tr '\n' ' ')" = "board.qld board.qld.tmp page.png page.png.tmp " ] ||
        fail "files after success: $(ls -A)"
    # A write that fails leaves the target as it was and no temporary file.
    mkdir folder.qld folder.png
    for arguments in "new folder.qld" "new no-such-directory/board.qld" "render board.qld 1 folder.png" \
        "render board.qld 1 no-such-directory/page.png"; do
        # shellcheck disable=SC2086
        run $arguments
        expect_status 1 "quorlin $arguments"
        expect_one_error_line
    done
    [ -z "$(find folder.qld folder.png -mindepth 1)" ] || fail "files written into the target directories"
    [ "$(ls -A | tr '\n' ' ')" = "board.qld board.qld.tmp folder.png folder.qld page.png page.png.tmp " ] ||
        fail "files after failures: $(ls -A)"
    ;;
same-file)
    run new board.qld
    expect_status 0 "new"
    cp board.qld ../original.qld
    ln -s board.qld link.qld
    ln board.qld hard.qld
    run render board.qld 1 board.qld
    expect_status 2 "render onto its own document"
    expect_error "quorlin: board.qld: the same file as the input board.qld; the output must be another file"
    for arguments in "board.qld 1 ./board.qld" "board.qld 1 ../work/board.qld" "board.qld 1 $PWD/board.qld" \
        "link.qld 1 board.qld" "board.qld 1 link.qld" "hard.qld 1 board.qld"; do
        # shellcheck disable=SC2086
        run render $arguments
        expect_status 2 "render $arguments"
        expect_one_error_line
        [ ! -s ../out ] || fail "printed on stdout: $(cat ../out)"
        cmp -s board.qld ../original.qld || fail "render $arguments changed the document"
        [ -L link.qld ] || fail "render $arguments replaced the link"
    done
    [ "$(ls -A | tr '\n' ' ')" = "board.qld hard.qld link.qld " ] || fail "files left: $(ls -A)"
    ;;
damaged-document)
    run new board.qld
    expect_status 0 "new"
    size=$(wc -c <board.qld)
    : >empty.qld
    echo "not a document" >text.qld
    head -c 100 board.qld >head.qld
    head -c $((size - 1)) board.qld >short.qld
    for file in empty.qld text.qld head.qld short.qld; do
        run info "$file"
        expect_status 1 "info $file"
        expect_error "quorlin: $file: damaged document"
        run render "$file" 1 page.png
        expect_status 1 "render $file"
        expect_error "quorlin: $file: damaged document"
    done
    [ ! -e page.png ] || fail "render of a damaged document wrote page.png"
    ;;
missing-plug-in)
    run new board.qld
    expect_status 0 "new"
    plugin_copy no-route-map WYNRouteMapLayer.so
    run --plugins ../no-route-map info board.qld
    expect_status 1 "info without the route map module"
    expect_error "quorlin: board.qld: プラグインが見つかりません: WYNRouteMapLayer"
    ;;
failed-save)
    run new board.qld
    expect_status 0 "new"
    cp board.qld ../original.qld
    plugin_copy refusing QLTipPaletteLayer.so
    cp "$refusing_module" "$scratch/refusing/" || fail "no module $refusing_module"
    run --plugins ../refusing new other.qld
    expect_status 1 "new with a layer that cannot be saved"
    expect_error "quorlin: other.qld: the document could not be saved"
    run --plugins ../refusing new board.qld
    expect_status 1 "new over a document with a layer that cannot be saved"
    expect_error "quorlin: board.qld: the document could not be saved"
    cmp -s board.qld ../original.qld || fail "the failed save changed board.qld"
    [ "$(ls -A)" = "board.qld" ] || fail "files left: $(ls -A)"
    ;;
failure-messages)
    run new board.qld
    expect_status 0 "new"
    while IFS='|' read -r arguments message; do
        # shellcheck disable=SC2086
        run $arguments
        expect_status 1 "quorlin $arguments"
        expect_error "$message"
    done <<'EOF'
info missing.qld|quorlin: missing.qld: no such file
info .|quorlin: .: not a regular file
render missing.qld 1 page.png|quorlin: missing.qld: no such file
render board.qld 3 page.png|quorlin: board.qld: no page 3
render board.qld nothing page.png|quorlin: board.qld: no page nothing
new no-such-directory/board.qld|quorlin: no-such-directory/board.qld: cannot write (No such file or directory)
render board.qld 1 no-such-directory/page.png|quorlin: no-such-directory/page.png: cannot write (No such file or directory)
EOF
    [ "$(ls -A)" = "board.qld" ] || fail "files left: $(ls -A)"
    ;;
add-layer-group)
    run new board.qld
    expect_status 0 "new"
    run add-layer board.qld 1 BasicGroupLayer
    expect_status 0 "add-layer of a group"
    [ "$(cat ../out)" = 'layer 4 "標準グループ1"' ] || fail "new layer: $(cat ../out)"
    run add-layer board.qld "チップ" BasicGroupLayer
    expect_status 0 "add-layer of a group to a page named"
    [ "$(cat ../out)" = 'layer 2 "標準グループ1"' ] || fail "new layer on page 2: $(cat ../out)"
    # The file holds the new layers, numbered as add-layer said, after the
    # page's own.
    run info board.qld
    expect_status 0 "info"
    cat >../expected <<'EOF'
document "" WYNDocument
  page 1 "ボード" WYNBoardPage 640x480
    layer 1 "背景" BasicGroupLayer children 0
    layer 2 "ルートマップ" WYNRouteMapLayer 640x480
    layer 3 "キャラクタ類" BasicGroupLayer children 0
    layer 4 "標準グループ1" BasicGroupLayer children 0
  page 2 "チップ" WYNBufferPage 256x256
    layer 1 "チップバッファ" TipPaletteLayer 256x256
    layer 2 "標準グループ1" BasicGroupLayer children 0
  palettes 0
EOF
    cmp -s ../expected ../out || fail "tree differs:
$(diff ../expected ../out)"
    run render board.qld 1 page.png
    expect_status 0 "render with the new layers"
    [ "$(ls -A | tr '\n' ' ')" = "board.qld page.png " ] || fail "files left: $(ls -A)"
    ;;
add-layer-tip-options)
    run new board.qld
    expect_status 0 "new"
    cp board.qld ../original.qld
    # Every value is checked before the document is loaded or a dialog runs.
    while IFS='|' read -r options message; do
        # shellcheck disable=SC2086
        run add-layer board.qld 2 TipPaletteLayer $options
        expect_status 2 "add-layer $options"
        expect_error "$message"
        cmp -s board.qld ../original.qld || fail "add-layer $options changed board.qld"
    done <<'EOF'
--tip-size 0x16|quorlin: --tip-size 0x16: a tip size is WIDTHxHEIGHT, each side 1 to 256
--tip-size 16x257|quorlin: --tip-size 16x257: a tip size is WIDTHxHEIGHT, each side 1 to 256
--tip-size 16|quorlin: --tip-size 16: a tip size is WIDTHxHEIGHT, each side 1 to 256
--tip-size 16x16x16|quorlin: --tip-size 16x16x16: a tip size is WIDTHxHEIGHT, each side 1 to 256
--grid 4097x0|quorlin: --grid 4097x0: a grid is COLUMNSxROWS, each 0 to 4096
--grid 0x-1|quorlin: --grid 0x-1: a grid is COLUMNSxROWS, each 0 to 4096
--grid 2147483648x1|quorlin: --grid 2147483648x1: a grid is COLUMNSxROWS, each 0 to 4096
--grid 8x8 --tip-size 8x0|quorlin: --tip-size 8x0: a tip size is WIDTHxHEIGHT, each side 1 to 256
EOF
    for options in "--tip-size" "--grid" "--buffer-size 8x8"; do
        # shellcheck disable=SC2086
        run add-layer board.qld 2 TipPaletteLayer $options
        expect_status 2 "add-layer $options"
        grep -q '^usage: ' ../err || fail "no usage for: add-layer $options"
    done
    run add-layer --tip-size 0x0 missing.qld 2 TipPaletteLayer
    expect_status 2 "a bad tip size for a missing file"
    cmp -s board.qld ../original.qld || fail "board.qld changed"
    [ "$(ls -A)" = "board.qld" ] || fail "files left: $(ls -A)"
    # The tip dialogs take the options as a user types them; each run starts
    # with 16 x 16 tips over the page (256 x 256 and 640 x 480), its buffer
    # size fixed. Without options the dialog is confirmed as it opens; a tip
    # size alone keeps the buffer size; a grid unfixes it.
    while IFS='|' read -r page kind options printed line; do
        # shellcheck disable=SC2086
        run add-layer board.qld "$page" "$kind" $options
        expect_status 0 "add-layer $page $kind $options"
        [ "$(cat ../out)" = "$printed" ] || fail "add-layer $page $kind $options printed: $(cat ../out)"
        run info board.qld
        expect_line "$line"
    done <<'EOF'
2|TipPaletteLayer||layer 2 "チップバッファ1"|    layer 2 "チップバッファ1" TipPaletteLayer 256x256
2|TipPaletteLayer|--tip-size 24x24|layer 3 "チップバッファ1"|    layer 3 "チップバッファ1" TipPaletteLayer 240x240
2|TipPaletteLayer|--grid 3x2 --tip-size 8x8|layer 4 "チップバッファ1"|    layer 4 "チップバッファ1" TipPaletteLayer 24x16
1|TipCanvasLayer|--grid 5x4|layer 4 "チップキャンバス1"|    layer 4 "チップキャンバス1" TipCanvasLayer 80x64
1|TipCanvasLayer|--tip-size 20x10|layer 5 "チップキャンバス1"|    layer 5 "チップキャンバス1" TipCanvasLayer 640x480
1|TipCanvasLayer|--tip-size 256x1 --grid 0x4096|layer 6 "チップキャンバス1"|    layer 6 "チップキャンバス1" TipCanvasLayer 0x4096
EOF
    [ "$(ls -A)" = "board.qld" ] || fail "files left: $(ls -A)"
    ;;
add-layer-unknown-kind)
    run new board.qld
    expect_status 0 "new"
    cp board.qld ../original.qld
    for kind in NoSuchLayer WYNBoardPage basicgrouplayer ""; do
        run add-layer board.qld 1 "$kind"
        expect_status 1 "add-layer of kind '$kind'"
        expect_error "quorlin: no layer kind $kind"
    done
    cmp -s board.qld ../original.qld || fail "an unknown kind changed board.qld"
    [ "$(ls -A)" = "board.qld" ] || fail "files left: $(ls -A)"
    ;;
add-layer-failures)
    run new board.qld
    expect_status 0 "new"
    cp board.qld ../original.qld
    plugin_copy cancelling
    cp "$cancelling_module" "$scratch/cancelling/" || fail "no module $cancelling_module"
    plugin_copy refusing QLTipPaletteLayer.so
    cp "$refusing_module" "$scratch/refusing/" || fail "no module $refusing_module"
    # Options for a kind that runs no tip dialog are not dropped unnoticed.
    while IFS='|' read -r arguments message; do
        # shellcheck disable=SC2086
        run $arguments
        expect_status 1 "quorlin $arguments"
        expect_error "$message"
        cmp -s board.qld ../original.qld || fail "quorlin $arguments changed board.qld"
    done <<'EOF'
add-layer missing.qld 1 BasicGroupLayer|quorlin: missing.qld: no such file
add-layer board.qld 3 BasicGroupLayer|quorlin: board.qld: no page 3
add-layer board.qld 1 BasicGroupLayer --tip-size 16x16|quorlin: --tip-size 16x16: a new BasicGroupLayer layer runs no tip dialog
add-layer board.qld 1 WYNRouteMapLayer --grid 4x4 --tip-size 8x8|quorlin: --tip-size 8x8 --grid 4x4: a new WYNRouteMapLayer layer runs no tip dialog
--plugins ../cancelling add-layer board.qld 1 CancellingLayer|quorlin: the new CancellingLayer layer was cancelled
--plugins ../refusing add-layer board.qld 2 TipPaletteLayer|quorlin: board.qld: the document could not be saved
EOF
    [ "$(ls -A)" = "board.qld" ] || fail "files left: $(ls -A)"
    ;;
add-image)
    run new --board-size 80x60 board.qld
    expect_status 0 "new"
    run render board.qld 1 ../before.png
    expect_status 0 "render before"
    run add-image board.qld 1 "$data/tiles.png"
    expect_status 0 "add-image"
    [ "$(cat ../out)" = 'layer 4 "RGBイメージ1" 64 x 64' ] || fail "new layer: $(cat ../out)"
    run add-image board.qld "チップ" "$data/tiles.png"
    expect_status 0 "add-image to a page named"
    [ "$(cat ../out)" = 'layer 2 "RGBイメージ1" 64 x 64' ] || fail "new layer on page 2: $(cat ../out)"
    # The layers take the picture's size, not the page's.
    run info board.qld
    expect_status 0 "info"
    expect_line '    layer 4 "RGBイメージ1" RGBImageLayer 64x64'
    expect_line '    layer 2 "RGBイメージ1" RGBImageLayer 64x64'
    run render board.qld 1 ../after.png
    expect_status 0 "render with the picture"
    ! cmp -s ../before.png ../after.png || fail "the picture is not drawn"
    [ "$(ls -A)" = "board.qld" ] || fail "files left: $(ls -A)"
    ;;
add-image-failures)
    run new board.qld
    expect_status 0 "new"
    printf 'not a picture' >../broken.png
    cp board.qld ../original.qld
    plugin_copy without-images QLRGBImageLayer.so
    while IFS='|' read -r status arguments message; do
        # shellcheck disable=SC2086
        run $arguments
        expect_status "$status" "quorlin $arguments"
        expect_error "$message"
        cmp -s board.qld ../original.qld || fail "quorlin $arguments changed board.qld"
    done <<EOF
1|add-image board.qld 1 ../broken.png|quorlin: ../broken.png: not a PNG picture
1|add-image board.qld 1 ../missing.png|quorlin: ../missing.png: no such file
1|add-image board.qld 9 $data/tiles.png|quorlin: board.qld: no page 9
1|add-image ../missing.qld 1 $data/tiles.png|quorlin: ../missing.qld: no such file
1|--plugins $scratch/without-images add-image board.qld 1 $data/tiles.png|quorlin: no layer kind RGBImageLayer
EOF
    run add-image board.qld 1
    expect_status 2 "add-image with a missing argument"
    grep -q '^usage: ' ../err || fail "no usage for a missing argument"
    [ "$(ls -A)" = "board.qld" ] || fail "files left: $(ls -A)"
    ;;
tips-and-place)
    run new --buffer-size 64x64 board.qld
    expect_status 0 "new"
    run tips board.qld "$data/tiles.png"
    expect_status 0 "tips"
    expect_line "4 x 4 tips of 16 x 16 pixels"
    run add-layer board.qld 1 TipCanvasLayer --tip-size 16x16 --grid 3x1
    expect_status 0 "add-layer"
    # Tips by reference, from the buffer and from the canvas itself, turned.
    for arguments in "0 0 2 1 0 0 --mirror" "1 0 2 1 3 3 --rotate 1 --flip" "2 0 1 4 1 0"; do
        # shellcheck disable=SC2086
        run place board.qld 1 4 $arguments
        expect_status 0 "place $arguments"
        [ ! -s ../out ] || fail "place $arguments printed: $(cat ../out)"
    done
    run info board.qld
    expect_status 0 "info"
    expect_line "    layer 4 \"チップキャンバス1\" TipCanvasLayer 48x16"
    run render board.qld 1 board.png
    expect_status 0 "render"
    [ -s board.png ] || fail "render wrote no picture"
    ;;
tips-failures)
    run new --buffer-size 64x64 board.qld
    expect_status 0 "new"
    run add-layer board.qld 1 TipCanvasLayer --grid 2x2
    expect_status 0 "add-layer"
    printf 'not a picture' >../broken.png
    cp board.qld ../original.qld
    while IFS='|' read -r status arguments message; do
        # shellcheck disable=SC2086
        run $arguments
        expect_status "$status" "quorlin $arguments"
        expect_error "$message"
        cmp -s board.qld ../original.qld || fail "quorlin $arguments changed board.qld"
    done <<'EOF'
1|tips board.qld ../broken.png|quorlin: ../broken.png: not a PNG picture
1|tips board.qld ../missing.png|quorlin: ../missing.png: no such file
1|place board.qld 1 4 0 0 2 1 0 0|quorlin: board.qld: layer 1 has no tip at (0, 0)
2|place board.qld 1 1 0 0 2 1 0 0|quorlin: layer 1 is not a tip canvas
2|place board.qld 1 4 0 0 1 2 0 0|quorlin: layer 2 is neither a tip buffer nor a tip canvas
2|place board.qld 1 4 2 0 2 1 0 0|quorlin: cell (2, 0) is outside its 2 x 2 grid
2|place board.qld 1 4 0 0 2 1 4 0|quorlin: tip (4, 0) is outside its 4 x 4 grid
2|place board.qld 1 4 0 0 2 1 0 0 --rotate 4|quorlin: --rotate 4: a number from 0 to 3
2|place board.qld 1 4 x 0 2 1 0 0|quorlin: COLUMN x: a number from 0 to 2147483647
1|place board.qld 1 9 0 0 2 1 0 0|quorlin: board.qld: page 1 has no layer 9
EOF
    run place board.qld 1 4 0 0 2 1 0
    expect_status 2 "place with a missing argument"
    grep -q '^usage: ' ../err || fail "no usage for a missing argument"
    [ "$(ls -A)" = "board.qld" ] || fail "files left: $(ls -A)"
    ;;
route-dialogs)
    # A board of two coloured areas and three stations in a line, linked
    # one to the next, drawn with the module's pictures: 32 x 32 stations
    # blended 70 : 30 with their area's colour, links of track between them.
    run new --board-size 400x200 board.qld
    expect_status 0 "new"
    route_edit_on() {
        file=board.qld
        route_edit "$@"
    }
    route_edit_on add-area 赤 --color 255,0,0
    route_edit_on add-area 青 --color 0,0,255
    route_edit_on add-station A 50 100 --area 1
    route_edit_on add-station B 200 100 --area 2
    route_edit_on add-station C 350 100
    route_edit_on add-link 1 2
    route_edit_on add-link 2 3
    run render board.qld 1 page.png
    expect_status 0 "render"
    python3 "$here/png_pixels.py" page.png 38,88 188,88 338,88 128,96 30,30 200,150 >pixels ||
        fail "cannot read page.png"
    cat >expected <<'EOF_PIXELS'
38,88=ffb2b2
188,88=b2b2ff
338,88=ffffff
128,96=966e3c
30,30=000000
200,150=000000
EOF_PIXELS
    cmp -s expected pixels || fail "pixels of the route map: $(cat pixels)"
    # Hints: a new station has no events; nothing far from the stations.
    run route board.qld hint 50 100
    expect_status 0 "hint"
    [ "$(cat ../out)" = "A なし なし" ] || fail "hint at A: $(cat ../out)"
    run route board.qld hint 120 100
    expect_status 0 "hint away"
    [ "$(cat ../out)" = "" ] || fail "hint away from stations: $(cat ../out)"
    # Edits through the node panel, on two stations at once.
    route_edit_on edit 1 3 --stop 停止 --pass 通過 --forced-stop on --area 2
    route_edit_on edit 3 --name 終点 --stop-over on
    run route board.qld hint 350 100
    [ "$(cat ../out)" = "終点 停止 通過" ] || fail "hint at C: $(cat ../out)"
    run route board.qld list
    expect_line 'area 2 "青" 0,0,255 stations 2 1 3'
    expect_line 'station 1 at 50,100 "A" area 1 stop "停止" pass "通過" flags forced-stop'
    expect_line 'station 3 at 350,100 "終点" area 2 stop "停止" pass "通過" flags forced-stop,stop-over'
    # A name is for one station: refused, the file as it was.
    cp board.qld before.qld
    run route board.qld edit 1 2 --name X
    expect_status 1 "name for two stations"
    expect_one_error_line
    cmp -s board.qld before.qld || fail "a refused edit changed the file"
    run route board.qld edit 1 --forced-stop maybe
    expect_status 2 "on or off"
    # Pictures through the map dialog: a bitmap, and a PNG read by the
    # picture plug-in; the node size follows the node and link pictures.
    printf 'BM\106\0\0\0\0\0\0\0\66\0\0\0\50\0\0\0\2\0\0\0\2\0\0\0\1\0\30\0\0\0\0\0\20\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\377\0\0\0\377\0\0\0\0\0\0\377\377\377\0\0' >tiny.bmp
    run route board.qld picture node tiny.bmp
    expect_status 0 "node picture"
    [ "$(cat ../out)" = "node picture 2x2, stations drawn 21x21" ] || fail "node picture: $(cat ../out)"
    run route board.qld picture link "$data/tiles.png"
    expect_status 0 "link picture from a PNG"
    [ "$(cat ../out)" = "link picture 64x64, stations drawn 64x64" ] || fail "link picture: $(cat ../out)"
    cp board.qld before.qld
    run route board.qld picture connection missing.bmp
    expect_status 1 "missing picture"
    expect_one_error_line
    cmp -s board.qld before.qld || fail "a refused picture changed the file"
    run route board.qld picture corner tiny.bmp
    expect_status 2 "no such picture"
    run render board.qld 1 pictures.png
    expect_status 0 "render with the new pictures"
    ;;
route-edit)
    run new board.qld
    expect_status 0 "new"
    run route board.qld list
    expect_status 0 "list of a new route map"
    [ "$(cat ../out)" = "route map: areas 0, stations 0, links 0" ] || fail "new route map: $(cat ../out)"
    # Each edit prints what it made, or nothing, and saves the file.
    while IFS='|' read -r arguments printed; do
        # shellcheck disable=SC2086
        run route board.qld $arguments
        expect_status 0 "route $arguments"
        [ "$(cat ../out)" = "$printed" ] || fail "route $arguments printed: $(cat ../out)"
        [ ! -s ../err ] || fail "route $arguments printed on stderr: $(cat ../err)"
    done <<'EOF_EDITS'
add-area 北部 --color 10,20,30|area 1 "北部"
add-area|area 2 "新規地域2"
add-area --color 0,128,255 南部|area 3 "南部"
add-station 東京 100 200 --area 1 --stop 停止「急行」 --forced-stop|station 1 "東京"
add-station 大阪 -5 2147483647 --area 3 --pass 通過 --stop-over|station 2 "大阪"
add-station --forced-stop --stop-over 名古屋 -2147483648 0 --area 1|station 3 "名古屋"
add-station -- --駅 0 0|station 4 "--駅"
add-link 1 2|
add-link 2 1|
add-link 2 3|
add-link 3 1|
add-link 4 2|
EOF_EDITS
    # Texts with spaces, quotes, backslashes and line breaks come out on one
    # line each, escaped.
    run route board.qld add-station '京都 "駅"' 7 8 --stop "$(printf '一\n二')" --pass 'a\b'
    expect_status 0 "add-station with quoted texts"
    [ "$(cat ../out)" = 'station 5 "京都 \"駅\""' ] || fail "add-station with quoted texts printed: $(cat ../out)"
    run route board.qld list
    expect_status 0 "list"
    cat >../expected <<'EOF_LIST'
route map: areas 3, stations 5, links 5
area 1 "北部" 10,20,30 stations 1 3
area 2 "新規地域2" 255,0,0 stations -
area 3 "南部" 0,128,255 stations 2
station 1 at 100,200 "東京" area 1 stop "停止「急行」" pass "" flags forced-stop
station 2 at -5,2147483647 "大阪" area 3 stop "" pass "通過" flags stop-over
station 3 at -2147483648,0 "名古屋" area 1 stop "" pass "" flags forced-stop,stop-over
station 4 at 0,0 "--駅" area - stop "" pass "" flags -
station 5 at 7,8 "京都 \"駅\"" area - stop "一\n二" pass "a\\b" flags -
link 1 -> 2
link 2 -> 1
link 2 -> 3
link 3 -> 1
link 4 -> 2
EOF_LIST
    cmp -s ../expected ../out || fail "list differs:
$(diff ../expected ../out)"
    # The names are stored as Shift-JIS.
    LC_ALL=C grep -qaF "$(printf '名古屋' | iconv -f UTF-8 -t CP932)" board.qld ||
        fail "no Shift-JIS name in board.qld"
    # A link goes one way: removing 2 -> 1 keeps 1 -> 2. Removing station 1
    # takes its links both ways and its place in area 1; identifiers are not
    # given again.
    for arguments in "remove-link 2 1" "remove-station 1"; do
        # shellcheck disable=SC2086
        run route board.qld $arguments
        expect_status 0 "route $arguments"
        [ ! -s ../out ] || fail "route $arguments printed: $(cat ../out)"
    done
    run route board.qld add-station 東京 100 200 --area 2
    expect_status 0 "add-station after a removal"
    [ "$(cat ../out)" = 'station 6 "東京"' ] || fail "add-station after a removal printed: $(cat ../out)"
    run route board.qld list
    expect_status 0 "list after the removals"
    cat >../expected <<'EOF_LIST'
route map: areas 3, stations 5, links 2
area 1 "北部" 10,20,30 stations 3
area 2 "新規地域2" 255,0,0 stations 6
area 3 "南部" 0,128,255 stations 2
station 2 at -5,2147483647 "大阪" area 3 stop "" pass "通過" flags stop-over
station 3 at -2147483648,0 "名古屋" area 1 stop "" pass "" flags forced-stop,stop-over
station 4 at 0,0 "--駅" area - stop "" pass "" flags -
station 5 at 7,8 "京都 \"駅\"" area - stop "一\n二" pass "a\\b" flags -
station 6 at 100,200 "東京" area 2 stop "" pass "" flags -
link 2 -> 3
link 4 -> 2
EOF_LIST
    cmp -s ../expected ../out || fail "list after the removals differs:
$(diff ../expected ../out)"
    # The rest of the document is as it was; the page still draws.
    run info board.qld
    expect_status 0 "info"
    expect_line '    layer 2 "ルートマップ" WYNRouteMapLayer 640x480'
    run render board.qld 1 board.png
    expect_status 0 "render"
    [ "$(ls -A | tr '\n' ' ')" = "board.png board.qld " ] || fail "files left: $(ls -A)"
    ;;
route-values)
    run new board.qld
    expect_status 0 "new"
    run new empty.qld
    expect_status 0 "new"
    for arguments in "add-area" "add-station A 0 0 --area 1" "add-station B 10 10" "add-link 1 2"; do
        # shellcheck disable=SC2086
        run route board.qld $arguments
        expect_status 0 "route $arguments"
    done
    cp board.qld ../original.qld
    cp empty.qld ../original-empty.qld
    # Values are checked before the document is loaded; stations and areas
    # once it is, before anything changes.
    while IFS='|' read -r status arguments message; do
        # shellcheck disable=SC2086
        run route $arguments
        expect_status "$status" "quorlin route $arguments"
        expect_error "$message"
        cmp -s board.qld ../original.qld || fail "route $arguments changed board.qld"
        cmp -s empty.qld ../original-empty.qld || fail "route $arguments changed empty.qld"
    done <<'EOF_VALUES'
2|board.qld add-link 1 1|quorlin: add-link 1 1: a station cannot link to itself
2|board.qld remove-link 2 2|quorlin: remove-link 2 2: a station cannot link to itself
1|board.qld add-link 1 2|quorlin: board.qld: a link from 1 to 2 exists already
1|board.qld remove-link 2 1|quorlin: board.qld: no link from 2 to 1
2|board.qld add-link 1 3|quorlin: no station 3 on the route map
2|board.qld remove-link 9 1|quorlin: no station 9 on the route map
2|board.qld remove-station 3|quorlin: no station 3 on the route map
2|empty.qld remove-station 1|quorlin: no station 1 on the route map
2|board.qld add-link 0 1|quorlin: FROM 0: a station identifier from 1 to 2147483647
2|board.qld remove-link 1 -2|quorlin: TO -2: a station identifier from 1 to 2147483647
2|board.qld remove-station 2147483648|quorlin: ID 2147483648: a station identifier from 1 to 2147483647
2|board.qld remove-station +1|quorlin: ID +1: a station identifier from 1 to 2147483647
2|board.qld remove-station one|quorlin: ID one: a station identifier from 1 to 2147483647
2|board.qld add-station C 0 2147483648|quorlin: Y 2147483648: a whole number from -2147483648 to 2147483647
2|board.qld add-station C -2147483649 0|quorlin: X -2147483649: a whole number from -2147483648 to 2147483647
2|board.qld add-station C 1.5 0|quorlin: X 1.5: a whole number from -2147483648 to 2147483647
2|board.qld add-station C 0x10 0|quorlin: X 0x10: a whole number from -2147483648 to 2147483647
2|board.qld add-station C 0 0 --area 0|quorlin: --area 0: an area number from 1 to 2147483647
2|board.qld add-station C 0 0 --area -1|quorlin: --area -1: an area number from 1 to 2147483647
2|board.qld add-station C 0 0 --area x|quorlin: --area x: an area number from 1 to 2147483647
2|board.qld add-station C 0 0 --area 2|quorlin: --area 2: an area number from 1 to 1
2|empty.qld add-station C 0 0 --area 1|quorlin: --area 1: the route map has no areas
2|board.qld add-area --color 256,0,0|quorlin: --color 256,0,0: a colour is R,G,B, each 0 to 255
2|board.qld add-area --color -1,0,0|quorlin: --color -1,0,0: a colour is R,G,B, each 0 to 255
2|board.qld add-area --color 1,2|quorlin: --color 1,2: a colour is R,G,B, each 0 to 255
2|board.qld add-area --color 1,2,3,4|quorlin: --color 1,2,3,4: a colour is R,G,B, each 0 to 255
2|board.qld add-area --color 1,2,3,|quorlin: --color 1,2,3,: a colour is R,G,B, each 0 to 255
2|board.qld add-area --color 1,,3|quorlin: --color 1,,3: a colour is R,G,B, each 0 to 255
2|board.qld add-area --color #102030|quorlin: --color #102030: a colour is R,G,B, each 0 to 255
1|missing.qld list|quorlin: missing.qld: no such file
2|missing.qld add-link 0 1|quorlin: FROM 0: a station identifier from 1 to 2147483647
EOF_VALUES
    [ "$(ls -A | tr '\n' ' ')" = "board.qld empty.qld " ] || fail "files left: $(ls -A)"
    ;;
route-usage)
    run new board.qld
    expect_status 0 "new"
    cp board.qld ../original.qld
    # A command line of the wrong shape is refused with the usage, its first
    # line saying what was expected.
    while IFS='|' read -r arguments message; do
        # shellcheck disable=SC2086
        run route $arguments
        expect_status 2 "quorlin route $arguments"
        [ "$(head -n 1 ../err)" = "$message" ] || fail "route $arguments said: $(head -n 1 ../err)"
        grep -qxF "usage: quorlin [--plugins DIR] COMMAND ARGS..." ../err || fail "no usage for: route $arguments"
        [ ! -s ../out ] || fail "printed on stdout: $(cat ../out)"
        cmp -s board.qld ../original.qld || fail "route $arguments changed board.qld"
    done <<'EOF_USAGE'
|quorlin: expected route FILE ROUTE
board.qld|quorlin: expected route FILE ROUTE
board.qld frobnicate|quorlin: unknown route action frobnicate
board.qld list extra|quorlin: expected route FILE list
board.qld add-area one two|quorlin: expected route FILE add-area [NAME] [--color R,G,B]
board.qld add-area --color|quorlin: --color needs a value; expected route FILE add-area [NAME] [--color R,G,B]
board.qld add-area --color 1,2,3 --color 1,2,3|quorlin: --color given twice
board.qld add-area --bogus|quorlin: route add-area takes no option --bogus; expected route FILE add-area [NAME] [--color R,G,B]
board.qld add-station A 0|quorlin: expected route FILE add-station NAME X Y [--area N] [--stop TEXT] [--pass TEXT] [--forced-stop] [--stop-over]
board.qld add-station A 0 0 0|quorlin: expected route FILE add-station NAME X Y [--area N] [--stop TEXT] [--pass TEXT] [--forced-stop] [--stop-over]
board.qld add-station A 0 0 --area|quorlin: --area needs a value; expected route FILE add-station NAME X Y [--area N] [--stop TEXT] [--pass TEXT] [--forced-stop] [--stop-over]
board.qld add-station A 0 0 --color 1,2,3|quorlin: route add-station takes no option --color; expected route FILE add-station NAME X Y [--area N] [--stop TEXT] [--pass TEXT] [--forced-stop] [--stop-over]
board.qld add-link 1|quorlin: expected route FILE add-link FROM TO
board.qld add-link 1 2 --forced-stop|quorlin: route add-link takes no option --forced-stop; expected route FILE add-link FROM TO
board.qld remove-link 1 2 3|quorlin: expected route FILE remove-link FROM TO
board.qld remove-station|quorlin: expected route FILE remove-station ID
board.qld list --area 1|quorlin: route list takes no option --area; expected route FILE list
EOF_USAGE
    [ "$(ls -A)" = "board.qld" ] || fail "files left: $(ls -A)"
    ;;
route-layer)
    # The route map is the first route map layer of the first board page;
    # documents made without the board page or the route map module have
    # none, and one on another page does not count.
    plugin_copy no-board-page WYNBoardPage.so
    plugin_copy no-route-map WYNRouteMapLayer.so
    plugin_copy foreign WYNRouteMapLayer.so
    cp "$foreign_module" "$scratch/foreign/" || fail "no module $foreign_module"
    for made in "no-board-page no-board.qld" "no-route-map no-route-map.qld" "foreign foreign.qld"; do
        # shellcheck disable=SC2086
        set -- $made
        run --plugins "../$1" new "$2"
        expect_status 0 "new with the plug-ins of $1"
    done
    run add-layer no-route-map.qld 2 WYNRouteMapLayer
    expect_status 0 "a route map layer on the buffer page"
    cp no-board.qld ../original-no-board.qld
    cp no-route-map.qld ../original-no-route-map.qld
    cp foreign.qld ../original-foreign.qld
    while IFS='|' read -r arguments message; do
        # shellcheck disable=SC2086
        run $arguments
        expect_status 1 "quorlin $arguments"
        expect_error "$message"
        cmp -s no-board.qld ../original-no-board.qld || fail "quorlin $arguments changed no-board.qld"
        cmp -s no-route-map.qld ../original-no-route-map.qld || fail "quorlin $arguments changed no-route-map.qld"
        cmp -s foreign.qld ../original-foreign.qld || fail "quorlin $arguments changed foreign.qld"
    done <<'EOF_LAYERS'
route no-board.qld list|quorlin: no-board.qld: no WYNBoardPage page
route no-board.qld add-area|quorlin: no-board.qld: no WYNBoardPage page
route no-route-map.qld list|quorlin: no-route-map.qld: the board page has no WYNRouteMapLayer layer
route no-route-map.qld add-station A 0 0|quorlin: no-route-map.qld: the board page has no WYNRouteMapLayer layer
--plugins ../foreign route foreign.qld list|quorlin: foreign.qld: the WYNRouteMapLayer layer holds no route map
--plugins ../foreign route foreign.qld add-area|quorlin: foreign.qld: the WYNRouteMapLayer layer holds no route map
EOF_LAYERS
    # Route map layers added to the board page after its other layers: the
    # first one takes the edits.
    for arguments in "add-layer no-route-map.qld 1 WYNRouteMapLayer" "route no-route-map.qld add-station A 1 2" \
        "add-layer no-route-map.qld 1 WYNRouteMapLayer"; do
        # shellcheck disable=SC2086
        run $arguments
        expect_status 0 "quorlin $arguments"
    done
    run route no-route-map.qld list
    expect_status 0 "list of the first route map on the board page"
    expect_line 'station 1 at 1,2 "A" area - stop "" pass "" flags -'
    [ "$(ls -A | tr '\n' ' ')" = "foreign.qld no-board.qld no-route-map.qld " ] || fail "files left: $(ls -A)"
    ;;
nbx-export)
    small_route_map board.qld
    cp board.qld ../original.qld
    run export-nbx board.qld small.nbx
    expect_status 0 "export-nbx"
    [ ! -s ../out ] || fail "export-nbx printed: $(cat ../out)"
    [ ! -s ../err ] || fail "export-nbx printed on stderr: $(cat ../err)"
    cmp -s small.nbx "$data/route-map-small.nbx" || fail "the export differs from route-map-small.nbx:
$(LC_ALL=C cat -v small.nbx)"
    cmp -s board.qld ../original.qld || fail "export-nbx changed board.qld"
    # A file that is there already is replaced whole, a longer one too.
    head -c 4096 /dev/zero | tr '\0' 'x' >replaced.nbx
    run export-nbx board.qld replaced.nbx
    expect_status 0 "export-nbx over a longer file"
    cmp -s replaced.nbx "$data/route-map-small.nbx" || fail "the export over a longer file differs"
    # An empty route map: the three definitions without entries.
    run new empty.qld
    expect_status 0 "new"
    run export-nbx empty.qld empty.nbx
    expect_status 0 "export-nbx of an empty route map"
    nbx_text >../expected <<'EOF_NBX'
(define *areas* '(
  ))

(define *nodes* '(
  ))

(define *links* '(
  ))

EOF_NBX
    cmp -s empty.nbx ../expected || fail "the export of an empty route map differs:
$(LC_ALL=C cat -v empty.nbx)"
    [ "$(ls -A | tr '\n' ' ')" = "board.qld empty.nbx empty.qld replaced.nbx small.nbx " ] ||
        fail "files left: $(ls -A)"
    ;;
nbx-import)
    run new board.qld
    expect_status 0 "new"
    run import-nbx board.qld "$data/route-map-small.nbx"
    expect_status 0 "import-nbx"
    [ "$(cat ../out)" = "added areas 2, stations 3, links 2" ] || fail "import-nbx printed: $(cat ../out)"
    [ ! -s ../err ] || fail "import-nbx printed on stderr: $(cat ../err)"
    run route board.qld list
    expect_status 0 "list"
    cat >../expected <<'EOF_LIST'
route map: areas 2, stations 3, links 2
area 1 "北部" 10,20,30 stations 1
area 2 "南部" 0,128,255 stations 2
station 1 at 40,60 "say \"hi\"" area 1 stop "表示" pass "" flags forced-stop
station 2 at -5,2147483647 "C:\\dir" area 2 stop "" pass "a\\b" flags stop-over
station 3 at 0,-2147483648 "森" area - stop "" pass "" flags forced-stop,stop-over
link 1 -> 2
link 3 -> 1
EOF_LIST
    cmp -s ../expected ../out || fail "list after the import differs:
$(diff ../expected ../out)"
    LC_ALL=C grep -qaF "$(printf '表示' | iconv -f UTF-8 -t CP932)" board.qld || fail "no Shift-JIS text in board.qld"
    # The same file again goes after what the map holds: its areas follow,
    # its stations take the next identifiers and its links join them.
    run import-nbx board.qld "$data/route-map-small.nbx"
    expect_status 0 "import-nbx a second time"
    [ "$(cat ../out)" = "added areas 2, stations 3, links 2" ] || fail "the second import-nbx printed: $(cat ../out)"
    run route board.qld list
    expect_status 0 "list"
    cat >../expected <<'EOF_LIST'
route map: areas 4, stations 6, links 4
area 1 "北部" 10,20,30 stations 1
area 2 "南部" 0,128,255 stations 2
area 3 "北部" 10,20,30 stations 4
area 4 "南部" 0,128,255 stations 5
station 1 at 40,60 "say \"hi\"" area 1 stop "表示" pass "" flags forced-stop
station 2 at -5,2147483647 "C:\\dir" area 2 stop "" pass "a\\b" flags stop-over
station 3 at 0,-2147483648 "森" area - stop "" pass "" flags forced-stop,stop-over
station 4 at 40,60 "say \"hi\"" area 3 stop "表示" pass "" flags forced-stop
station 5 at -5,2147483647 "C:\\dir" area 4 stop "" pass "a\\b" flags stop-over
station 6 at 0,-2147483648 "森" area - stop "" pass "" flags forced-stop,stop-over
link 1 -> 2
link 3 -> 1
link 4 -> 5
link 6 -> 4
EOF_LIST
    cmp -s ../expected ../out || fail "list after the second import differs:
$(diff ../expected ../out)"
    # A file the interpreter loads that defines none of the lists adds
    # nothing, and an empty one too.
    printf '; no route map here\r\n(define *other* 1)\r\n' >other.nbx
    : >empty.nbx
    for input in other.nbx empty.nbx; do
        run import-nbx board.qld "$input"
        expect_status 0 "import-nbx $input"
        [ "$(cat ../out)" = "added areas 0, stations 0, links 0" ] || fail "import-nbx $input printed: $(cat ../out)"
    done
    run route board.qld list
    cmp -s ../expected ../out || fail "list after importing nothing differs:
$(diff ../expected ../out)"
    [ "$(ls -A | tr '\n' ' ')" = "board.qld empty.nbx other.nbx " ] || fail "files left: $(ls -A)"
    ;;
nbx-round-trip)
    # The file carries the stations' identifiers; an import gives them the
    # map's next ones, so the export of the import has them from 1 on.
    small_route_map board.qld gaps
    run export-nbx board.qld gaps.nbx
    expect_status 0 "export-nbx"
    LC_ALL=C sed -e 's/\*node-3\*/*node-6*/g' -e 's/\*node-2\*/*node-4*/g' -e 's/\*node-1\*/*node-2*/g' \
        "$data/route-map-small.nbx" >../expected
    cmp -s gaps.nbx ../expected || fail "the export of stations 2, 4 and 6 differs:
$(LC_ALL=C cat -v gaps.nbx)"
    run new fresh.qld
    expect_status 0 "new"
    run import-nbx fresh.qld gaps.nbx
    expect_status 0 "import-nbx"
    run export-nbx fresh.qld again.nbx
    expect_status 0 "export-nbx of the import"
    cmp -s again.nbx "$data/route-map-small.nbx" || fail "the export of the import differs:
$(LC_ALL=C cat -v again.nbx)"
    # Imported once more, after what the map holds: areas 3 and 4, stations
    # 4 to 6.
    run import-nbx fresh.qld again.nbx
    expect_status 0 "import-nbx into the imported map"
    run export-nbx fresh.qld twice.nbx
    expect_status 0 "export-nbx of two imports"
    nbx_text >../expected <<'EOF_NBX'
(define *areas* '(
    (*area-1* . ("北部" #(30 20 10)))
    (*area-2* . ("南部" #(255 128 0)))
    (*area-3* . ("北部" #(30 20 10)))
    (*area-4* . ("南部" #(255 128 0)))
  ))

(define *nodes* '(
    (*node-1* . ("say \"hi\"" 40 60 "" #f "表示" "" #f #t () *area-1*))
    (*node-2* . ("C:\\dir" -5 2147483647 "" #f "" "a\\b" #t #f () *area-2*))
    (*node-3* . ("森" 0 -2147483648 "" #f "" "" #t #t () #f))
    (*node-4* . ("say \"hi\"" 40 60 "" #f "表示" "" #f #t () *area-3*))
    (*node-5* . ("C:\\dir" -5 2147483647 "" #f "" "a\\b" #t #f () *area-4*))
    (*node-6* . ("森" 0 -2147483648 "" #f "" "" #t #t () #f))
  ))

(define *links* '(
    (*node-1* . *node-2*)
    (*node-3* . *node-1*)
    (*node-4* . *node-5*)
    (*node-6* . *node-4*)
  ))

EOF_NBX
    cmp -s twice.nbx ../expected || fail "the export of two imports differs:
$(LC_ALL=C cat -v twice.nbx)"
    [ "$(ls -A | tr '\n' ' ')" = "again.nbx board.qld fresh.qld gaps.nbx twice.nbx " ] ||
        fail "files left: $(ls -A)"
    ;;
nbx-refusals)
    small_route_map board.qld
    cp board.qld ../original.qld
    cp "$data/unterminated-list.nbx" "$data/route-map-small.nbx" .
    # A string that never ends, a pipe that would be read without end.
    printf '(define *areas* (quote (("North' >unterminated-string.nbx
    mkfifo pipe.nbx
    mkdir folder.nbx
    while IFS='|' read -r arguments message; do
        # shellcheck disable=SC2086
        run $arguments
        expect_status 1 "quorlin $arguments"
        expect_error "$message"
        cmp -s board.qld ../original.qld || fail "quorlin $arguments changed board.qld"
    done <<'EOF_REFUSALS'
import-nbx board.qld unterminated-list.nbx|quorlin: unterminated-list.nbx: the Nemb interpreter cannot load this file
import-nbx board.qld unterminated-string.nbx|quorlin: unterminated-string.nbx: the Nemb interpreter cannot load this file
import-nbx board.qld missing.nbx|quorlin: missing.nbx: no such file
import-nbx board.qld pipe.nbx|quorlin: pipe.nbx: not a regular file
import-nbx board.qld folder.nbx|quorlin: folder.nbx: not a regular file
import-nbx missing.qld route-map-small.nbx|quorlin: missing.qld: no such file
export-nbx board.qld no-such-directory/route.nbx|quorlin: no-such-directory/route.nbx: the file cannot be written
export-nbx board.qld folder.nbx|quorlin: folder.nbx: the file cannot be written
export-nbx missing.qld route.nbx|quorlin: missing.qld: no such file
EOF_REFUSALS
    [ -z "$(find folder.nbx -mindepth 1)" ] || fail "files written into folder.nbx"
    [ "$(ls -A | tr '\n' ' ')" = \
        "board.qld folder.nbx pipe.nbx route-map-small.nbx unterminated-list.nbx unterminated-string.nbx " ] ||
        fail "files left: $(ls -A)"
    ;;
nbx-layer)
    # Without a board page, its route map layer or the format module there is
    # nothing to export to or import into; a layer under the route map's name
    # that holds another model is refused too.
    plugin_copy no-board-page WYNBoardPage.so
    plugin_copy no-route-map WYNRouteMapLayer.so
    plugin_copy foreign WYNRouteMapLayer.so
    cp "$foreign_module" "$scratch/foreign/" || fail "no module $foreign_module"
    plugin_copy no-format WYNRouteMapToSExpFormat.so
    for made in "no-board-page no-board.qld" "no-route-map no-route-map.qld" "foreign foreign.qld"; do
        # shellcheck disable=SC2086
        set -- $made
        run --plugins "../$1" new "$2"
        expect_status 0 "new with the plug-ins of $1"
    done
    small_route_map board.qld
    cp "$data/route-map-small.nbx" .
    mkdir ../originals
    cp ./*.qld ../originals/
    while IFS='|' read -r arguments message; do
        # shellcheck disable=SC2086
        run $arguments
        expect_status 1 "quorlin $arguments"
        expect_error "$message"
        for document in ../originals/*.qld; do
            cmp -s "$document" "$(basename "$document")" || fail "quorlin $arguments changed $(basename "$document")"
        done
        [ ! -e route.nbx ] || fail "quorlin $arguments wrote route.nbx"
    done <<'EOF_LAYERS'
export-nbx no-board.qld route.nbx|quorlin: no-board.qld: no WYNBoardPage page
import-nbx no-board.qld route-map-small.nbx|quorlin: no-board.qld: no WYNBoardPage page
export-nbx no-route-map.qld route.nbx|quorlin: no-route-map.qld: the board page has no WYNRouteMapLayer layer
import-nbx no-route-map.qld route-map-small.nbx|quorlin: no-route-map.qld: the board page has no WYNRouteMapLayer layer
--plugins ../foreign export-nbx foreign.qld route.nbx|quorlin: foreign.qld: the WYNRouteMapLayer layer holds no route map
--plugins ../foreign import-nbx foreign.qld route-map-small.nbx|quorlin: foreign.qld: the WYNRouteMapLayer layer holds no route map
--plugins ../no-format export-nbx board.qld route.nbx|quorlin: no format WYNRouteMapToSExpFormat
--plugins ../no-format import-nbx board.qld route-map-small.nbx|quorlin: no format WYNRouteMapToSExpFormat
EOF_LAYERS
    [ "$(ls -A | tr '\n' ' ')" = "board.qld foreign.qld no-board.qld no-route-map.qld route-map-small.nbx " ] ||
        fail "files left: $(ls -A)"
    ;;
nbx-usage)
    small_route_map board.qld
    cp board.qld ../original.qld
    ln -s board.qld link.qld
    # A command line of the wrong shape: the usage, its first line saying
    # what was expected.
    while IFS='|' read -r arguments message; do
        # shellcheck disable=SC2086
        run $arguments
        expect_status 2 "quorlin $arguments"
        [ "$(head -n 1 ../err)" = "$message" ] || fail "quorlin $arguments said: $(head -n 1 ../err)"
        grep -qxF "usage: quorlin [--plugins DIR] COMMAND ARGS..." ../err || fail "no usage for: quorlin $arguments"
        [ ! -s ../out ] || fail "printed on stdout: $(cat ../out)"
        cmp -s board.qld ../original.qld || fail "quorlin $arguments changed board.qld"
    done <<'EOF_USAGE'
export-nbx|quorlin: expected export-nbx FILE OUT.nbx (given 0 arguments)
export-nbx board.qld|quorlin: expected export-nbx FILE OUT.nbx (given 1 arguments)
export-nbx board.qld a.nbx b.nbx|quorlin: expected export-nbx FILE OUT.nbx (given 3 arguments)
import-nbx|quorlin: expected import-nbx FILE IN.nbx (given 0 arguments)
import-nbx board.qld|quorlin: expected import-nbx FILE IN.nbx (given 1 arguments)
import-nbx board.qld a.nbx b.nbx|quorlin: expected import-nbx FILE IN.nbx (given 3 arguments)
EOF_USAGE
    # The output may not be the document, under whatever name.
    while IFS='|' read -r arguments message; do
        # shellcheck disable=SC2086
        run $arguments
        expect_status 2 "quorlin $arguments"
        expect_error "$message"
        cmp -s board.qld ../original.qld || fail "quorlin $arguments changed board.qld"
        [ -L link.qld ] || fail "quorlin $arguments replaced the link"
    done <<'EOF_SAME'
export-nbx board.qld board.qld|quorlin: board.qld: the same file as the input board.qld; the output must be another file
export-nbx board.qld ./board.qld|quorlin: ./board.qld: the same file as the input board.qld; the output must be another file
export-nbx link.qld board.qld|quorlin: board.qld: the same file as the input link.qld; the output must be another file
export-nbx board.qld link.qld|quorlin: link.qld: the same file as the input board.qld; the output must be another file
import-nbx board.qld board.qld|quorlin: board.qld: the same file as the input board.qld; the output must be another file
import-nbx link.qld board.qld|quorlin: link.qld: the same file as the input board.qld; the output must be another file
EOF_SAME
    [ "$(ls -A | tr '\n' ' ')" = "board.qld link.qld " ] || fail "files left: $(ls -A)"
    ;;
*)
    fail "no such case"

    ;;
esac
echo "PASS ($case_name)"
