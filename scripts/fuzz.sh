#!/usr/bin/env bash
# Seeds and runs the libFuzzer targets: scripts/fuzz.sh [SECONDS per target, default 600].
# Needs the "fuzz" preset built (cmake --preset fuzz && cmake --build --preset fuzz) and the default build's
# game (for a real store). Corpora and findings go to build/fuzz/corpus and build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
fuzz=build/fuzz/fuzz
game=build/default/quorvel
corpus=build/fuzz/corpus
findings=build/fuzz/findings
mkdir -p "$corpus"/level "$corpus"/import "$corpus"/store_rows "$findings"

# Level documents: every shipped level.
cp assets/levels/*.txt "$corpus"/level/

# A real store: a few levels completed through the real game, exported, and its rows as key NUL value NUL.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$game" --headless --level Introduction --moves RUULUURUULL --data-dir "$data" >/dev/null
"$game" --headless --level Introduction --moves RUULUURUULL --data-dir "$data" >/dev/null
"$game" save export "$corpus"/import/real-export.json --data-dir "$data" 2>/dev/null
python3 - "$data/store.db" "$corpus/store_rows/real-store" <<'PY'
import sqlite3, sys
rows = sqlite3.connect(sys.argv[1]).execute("SELECT key, value FROM prefs").fetchall()
with open(sys.argv[2], "wb") as out:
    for k, v in rows:
        out.write(k.encode() + b"\0" + v.encode() + b"\0")
PY

for target in level import store_rows; do
  "$fuzz/fuzz_$target" "$corpus/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    > "build/fuzz/$target.log" 2>&1 &
done
wait
for target in level import store_rows; do
  echo "== $target"; grep -E "stat::number_of_executed_units|stat::new_units_added|ERROR|Done" "build/fuzz/$target.log" || true
done
ls "$findings"
