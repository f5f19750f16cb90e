#!/usr/bin/env bash
# Sets up, builds the release tree and runs the demo host's main job: list the
# plug-ins, make a board-game document, save it, load it back and draw its
# board page.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release

quorlin=build/release/bin/quorlin
out=build/release/demo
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
