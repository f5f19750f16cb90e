#!/bin/sh
# One case of the demo host, run as a user would run it:
#   quorlin_case.sh QUORLIN CASE SCRATCH_DIRECTORY
# Prints what went wrong and exits 1 when the case fails.
set -u
quorlin=$1
case_name=$2
scratch=$3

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

expect_no_files() {
    leftover=$(ls -A)
    [ -z "$leftover" ] || fail "files left behind: $leftover"
}

# Bytes of a file as lowercase hex pairs separated by single spaces.
hex() {
    od -An -v -tx1 -j "$2" -N "$3" "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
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
    grep -q '^    layer 2 "ルートマップ" WYNRouteMapLayer ' ../out || fail "no route map layer: $(cat ../out)"
    expect_line '    layer 3 "キャラクタ類" BasicGroupLayer children 0'
    expect_line '  page 2 "チップ" WYNBufferPage 300x200'
    grep -q '^    layer 1 "チップバッファ" TipPaletteLayer ' ../out || fail "no tip buffer layer: $(cat ../out)"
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
        "info" "render a.qld 1" "frobnicate" "--plugins" ""; do
        # Word splitting of the argument list is intended here.
        # shellcheck disable=SC2086
        run $arguments
        expect_status 2 "quorlin $arguments"
        grep -q '^quorlin: \|^usage: ' ../err || fail "no message for: quorlin $arguments"
    done
    expect_no_files
    ;;
refused-size)
    for size in "--board-size 0x10" "--board-size 4097x480" "--buffer-size 256x0"; do
        # shellcheck disable=SC2086
        run new $size board.qld
        expect_status 1 "new $size"
        expect_one_error_line
        expect_no_files
    done
    ;;
*)
    fail "no such case"
    ;;
esac
echo "PASS ($case_name)"
