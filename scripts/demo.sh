#!/usr/bin/env bash
# Sets up, builds what the demo needs (the host, the manager library and the
# plug-in modules; no tests or benchmarks) and runs the demo host's main job:
# list the plug-ins, make a board-game document, save it, load it back and
# draw its board page; then cut a picture into the tip buffer, lay a tip
# canvas on the board from its tips in several orientations and draw both
# pages; then lay a picture on the board as an RGB image layer and draw it;
# then lay out a small route map of areas, stations and links and
# list it, export it as Scheme definitions and import that file into the
# route map of a second document. The build log goes to
# build/demo/build.log; its tail is shown only when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

tree=build/demo
log=$tree/build.log
mkdir -p "$tree"
echo "== building the demo host and the plug-ins (log: $log)"
if ! { cmake --preset demo && cmake --build --preset demo; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "demo: the build failed; the whole log is in $log" >&2
  exit 1
fi

quorlin=$tree/bin/quorlin
out=$tree/output
mkdir -p "$out"

echo "== registered plug-ins"
"$quorlin" plugins
echo "== a new board-game document, board page 800 x 600"
"$quorlin" new-document --board-size 800x600
echo "== saved to $out/board.qld and loaded back"
"$quorlin" new --board-size 800x600 "$out/board.qld"
"$quorlin" info "$out/board.qld"
echo "== board page drawn to $out/board.png"
"$quorlin" render "$out/board.qld" 1 "$out/board.png"
echo "== the tip buffer cut from tests/data/tiles.png, a tip canvas laid from it"
tips=$out/tips.qld
"$quorlin" new --board-size 320x240 --buffer-size 64x64 "$tips"
"$quorlin" tips "$tips" tests/data/tiles.png
"$quorlin" add-layer "$tips" 1 TipCanvasLayer --tip-size 16x16 --grid 8x4
canvas=4
for column in 0 1 2 3 4 5 6 7; do
  turn=$((column % 4))
  "$quorlin" place "$tips" 1 $canvas $column 0 2 1 $((column % 4)) $((column / 4)) --rotate $turn
  "$quorlin" place "$tips" 1 $canvas $column 1 2 1 $((column % 4)) 2 --mirror
  "$quorlin" place "$tips" 1 $canvas $column 2 2 1 $((column % 4)) 3 --flip
  "$quorlin" place "$tips" 1 $canvas $column 3 1 $canvas $column 0 --mirror --flip
done
"$quorlin" info "$tips"
echo "== board page with the canvas drawn to $out/tips-board.png, tip buffer to $out/tips-buffer.png"
"$quorlin" render "$tips" 1 "$out/tips-board.png"
"$quorlin" render "$tips" 2 "$out/tips-buffer.png"
echo "== tests/data/tiles.png laid on the board page of $out/image.qld as an RGB image layer, drawn to $out/image-board.png"
image=$out/image.qld
"$quorlin" new --board-size 320x240 "$image"
"$quorlin" add-image "$image" 1 tests/data/tiles.png
"$quorlin" info "$image"
"$quorlin" render "$image" 1 "$out/image-board.png"
echo "== a route map on the board page of $out/route.qld: two areas, four stations in a ring of links, one of them one way"
route=$out/route.qld
"$quorlin" new "$route"
"$quorlin" route "$route" add-area 東部 --color 200,60,40
"$quorlin" route "$route" add-area 西部 --color 40,90,200
"$quorlin" route "$route" add-station 港 80 240 --area 2 --stop 船に乗る
"$quorlin" route "$route" add-station 市場 320 120 --area 2 --pass 買い物 --stop-over
"$quorlin" route "$route" add-station 城 560 240 --area 1 --stop 城主に会う --forced-stop
"$quorlin" route "$route" add-station 森 320 360 --area 1
for from in 1 2 3 4; do
  to=$((from % 4 + 1))
  "$quorlin" route "$route" add-link $from $to
  "$quorlin" route "$route" add-link $to $from
done
"$quorlin" route "$route" remove-link 1 4
"$quorlin" route "$route" list
echo "== stations 1 and 4 edited on the node panel, the link picture read from a PNG through the map dialog, hints, the map drawn to $out/route.png"
"$quorlin" route "$route" edit 1 4 --pass 通り抜ける --stop-over on
"$quorlin" route "$route" picture link tests/data/tiles.png
"$quorlin" route "$route" hint 80 240
"$quorlin" route "$route" hint 320 360
"$quorlin" render "$route" 1 "$out/route.png"
echo "== the route map exported to $out/route.nbx as Scheme definitions (Shift-JIS, CR LF), its areas and first stations"
"$quorlin" export-nbx "$route" "$out/route.nbx"
head -n 9 "$out/route.nbx" | iconv -f CP932 -t UTF-8 | tr -d '\r'
echo "== $out/route.nbx imported into the route map of a new document $out/imported.qld"
imported=$out/imported.qld
"$quorlin" new "$imported"
"$quorlin" import-nbx "$imported" "$out/route.nbx"
"$quorlin" route "$imported" list
