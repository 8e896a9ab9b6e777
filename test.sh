#!/usr/bin/env bash
# Installs what is missing, builds the tests (sanitizers on) and runs them headless.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup.sh
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test "$@"
