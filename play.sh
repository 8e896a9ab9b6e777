#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target tightlines
exec ./build/dev/app/tightlines "$@"
