#!/bin/sh
# Kelto against the reference engines, one interleaved run: see compara.py --help.
exec python3 "$(dirname "$0")/compara.py" "$@"
