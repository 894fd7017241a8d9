#!/usr/bin/env bash
# Builds and runs every benchmark; each prints lines "bench NAME VALUE UNIT ratio R vs REFERENCE".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-packages.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j2
# The server figures run against a throw-away PostgreSQL cluster on loopback that flushes its
# writes to disk as a user's server does.
pgdir=$(mktemp -d /tmp/ruvelo-bench-pg.XXXXXX)
chmod 755 "$pgdir"
trap '"$root/tools/stop-test-postgres.sh" "$pgdir/cluster"; rm -rf "$pgdir"' EXIT
# (assigned apart from the export, so that a server that does not start stops the run)
pgurl=$("$root/tools/start-test-postgres.sh" "$pgdir/cluster" 54339 durable)
export RUVELO_BENCH_PG="$pgurl"
# Every benchmark runs (the build folder also holds bench_*_autogen directories); the
# command fails when any of them failed.
failed=0
for b in "$root"/build/bench/bench_*; do
  if [ -f "$b" ] && [ -x "$b" ]; then
    "$b" || { echo "benchmark failed: $(basename "$b")" >&2; failed=1; }
  fi
done
exit "$failed"
