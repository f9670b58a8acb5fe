#!/bin/sh
# Runs a compile through ccache so that every checkout of the project on this machine shares one cache:
# paths under the checkout are hashed relative to it (a fresh clone elsewhere hits what the developer's
# own build stored) and the build folder's name is left out of the hash. The three builds (debug,
# sanitizers, fuzzers) take about 1 GB of it compressed; 5 GB keeps a few generations. Values set in the
# environment or in ccache's own configuration win.
root=$(CDPATH='' cd "$(dirname "$0")/.." && pwd)
: "${CCACHE_BASEDIR:=$root}"
: "${CCACHE_NOHASHDIR:=1}"
: "${CCACHE_MAXSIZE:=5G}"
export CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_MAXSIZE
exec ccache "$@"
