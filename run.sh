#!/usr/bin/env bash
# Builds everything and starts the program on the sample bank.
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh
exec build/bin/qexam
