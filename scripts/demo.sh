#!/usr/bin/env bash
# Sets up, builds what the demo needs (the host, the manager library and the
# plug-in modules; no tests or benchmarks) and runs the demo host's main job:
# list the plug-ins, make a board-game document, save it, load it back and
# draw its board page. The build log goes to build/demo/build.log; its tail
# is shown only when the build fails.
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
