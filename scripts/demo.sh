#!/usr/bin/env bash
# Sets up, builds the release tree and runs the demo host's main job.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release

quorlin=build/release/bin/quorlin
echo "== registered plug-ins"
"$quorlin" plugins
