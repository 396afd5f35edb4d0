#!/usr/bin/env bash
# The lists' store at FIDE's scale (make_list.cpp: 1.93 million players in
# the real layout, and the months after it with their drift):
#  - the import of one month by xadrelo-calc --import-list against the
#    SQLite shell's .import of the same rows (18 text columns, a unique
#    index on the ID and one on the name), alternated in the same run; its
#    CPU, peak memory and bytes written; the XML of the same month;
#  - the file's size against the list's, and where it goes (sqlite3_analyzer,
#    Debian's sqlite3-tools, when installed);
#  - twelve months against one; the twelfth imported into the eleven before
#    against into an empty database, alternated; a month replaced in the
#    middle against the fresh import of the same months;
#  - the lookups by ID and name in the result.
#   bench/list_import.sh [build folder] [players] [months]
set -euo pipefail
build=$(realpath "${1:-build}")
players=${2:-1930000}
months=${3:-12}
calc=$build/cli/xadrelo-calc
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
"$build/bench/make_list" "$players" "$dir" "$months"
mb() { awk -v b="$1" 'BEGIN { printf "%.1f MB", b / 1e6 }'; }
size() { stat -c %s "$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
txt=$(size players_list_foa.txt)
echo "list: $players players, TXT $(mb "$txt")"

# "$@" timed: wall and CPU seconds, peak resident KB, bytes written to the
# disk (the kernel's count, less the temporary files removed before they
# reached it; written_at_exit.cpp) and those temporary files, in
# $dir/measure as "wall cpu peak written temporary".
measure() {
    rm -f io.txt
    # Pages another program left dirty (a cp of the database) would be
    # rewritten uncounted: the kernel counts a page once until it is
    # written back.
    sync
    XADRELO_BENCH_IO=$dir/io.txt LD_PRELOAD=$build/bench/libwritten_at_exit.so \
        /usr/bin/time -f '%e %U %S %M' -o time.txt "$@" > /dev/null
    [ -s io.txt ] || echo "0 0" > io.txt
    paste -d' ' time.txt io.txt | awk '{ printf "%s %.2f %d %d %d\n", $1, $2 + $3, $4, $5 - $6, $6 }' > measure
}
describe() { # wall cpu peak written temporary
    read -r wall cpu peak written temporary < measure
    echo "${wall}s wall, ${cpu}s CPU, peak $((peak / 1024)) MB, $(mb "$written") written to disk (and $(mb "$temporary") of temporary files that never reached it)"
}
import() { # database folder, list, month, [more options]
    local data=$1 list=$2 month=$3
    shift 3
    XDG_DATA_HOME=$dir/$data measure "$calc" --import-list "$list" --month "$month" "$@"
}
db() { echo "$dir/$1/xadrelo/listas-fide.sqlite"; }
listOf() { # the list of month $1
    if [ "$1" -eq 1 ]; then echo players_list_foa.txt; else echo "players_list_foa_$1.txt"; fi
}

cat > baseline.sql <<'SQL'
PRAGMA journal_mode=WAL;
PRAGMA synchronous=NORMAL;
CREATE TABLE players(id TEXT, name TEXT, federation TEXT, sex TEXT, title TEXT, women_title TEXT,
    other_titles TEXT, foa_title TEXT, s_rating TEXT, s_games TEXT, s_k TEXT, r_rating TEXT, r_games TEXT,
    r_k TEXT, b_rating TEXT, b_games TEXT, b_k TEXT, birth TEXT);
CREATE UNIQUE INDEX players_by_id ON players(id);
CREATE INDEX players_by_name ON players(name);
BEGIN;
.mode csv
.import players.csv players
COMMIT;
SQL

echo "== one month: ours against the shell's .import, alternated"
for run in 1 2; do
    rm -rf base.sqlite* one
    measure sqlite3 base.sqlite < baseline.sql
    read -r baseWall baseCpu _ baseWritten _ < measure
    echo "run $run: sqlite3 .import: $(describe)"
    import one players_list_foa.txt 2026-01
    read -r oursWall oursCpu _ oursWritten _ < measure
    echo "run $run: --import-list: $(describe); ratio wall $(ratio "$oursWall" "$baseWall"), CPU $(ratio "$oursCpu" "$baseCpu")"
done
oneSize=$(size "$(db one)")
echo "bytes written: $(ratio "$oursWritten" "$oneSize") times the file's growth (the shell's: $(ratio "$baseWritten" "$(size base.sqlite)"))"
echo "database of one month: $(mb "$oneSize"), $(ratio "$oneSize" "$txt") times the TXT list (the shell's table: $(mb "$(size base.sqlite)"))"
ls "$(dirname "$(db one)")"
rm -rf xml
import xml players_list_xml.xml 2026-01
echo "the XML of the same month: $(describe)"
rm -rf xml
if command -v sqlite3_analyzer > /dev/null; then
    sqlite3_analyzer "$(db one)" | awk '/^\*\*\* Table / { name = $3 } /^Bytes of storage consumed/ && name != "" {
        printf "  %-28s %.1f MB\n", name, $NF / 1e6; name = "" }' | sort -k2 -n -r | head -12
else
    echo "(sqlite3_analyzer not installed: apt-get install sqlite3-tools)"
fi

echo "== $months months"
cp -r one series
for ((m = 2; m <= months; m++)); do
    import series "$(listOf "$m")" "$(printf '2026-%02d' "$m")"
    [ "$m" -eq $((months - 1)) ] && cp -r series before_last
done
echo "the last month into the $((months - 1)) before it: $(describe)"
seriesSize=$(size "$(db series)")
echo "database of $months months: $(mb "$seriesSize"), $(ratio "$seriesSize" "$oneSize") times one month"
last=$(printf '2026-%02d' "$months")
for run in 1 2; do
    rm -rf empty held
    import empty "$(listOf "$months")" "$last"
    read -r emptyWall emptyCpu _ _ _ < measure
    echo "run $run: into an empty database: $(describe)"
    cp -r before_last held
    import held "$(listOf "$months")" "$last"
    read -r heldWall heldCpu _ heldWritten _ < measure
    echo "run $run: into the $((months - 1)) months before: $(describe); ratio wall $(ratio "$heldWall" "$emptyWall"), CPU $(ratio "$heldCpu" "$emptyCpu")"
done
echo "bytes written into the $((months - 1)) months: $(ratio "$heldWritten" $(($(size "$(db held)") - $(size "$(db before_last)")))) times the file's growth"

echo "== a month in the middle replaced, then replaced back"
middle=$((months / 2))
import series "$(listOf $((middle + 1)))" "$(printf '2026-%02d' "$middle")" --replace
echo "replaced by another month's list: $(describe), database $(mb "$(size "$(db series)")")"
import series "$(listOf "$middle")" "$(printf '2026-%02d' "$middle")" --replace
echo "replaced back: $(describe), database $(mb "$(size "$(db series)")"), $(ratio "$(size "$(db series)")" "$seriesSize") times the fresh import of the same months"

echo "== lookups"
lookups() { # database, month
    "$build/bench/list_lookup" "$1" "$2" \
        "$(awk -F'  +' 'NR == 5000 { split($2, w, ","); print w[1] }' players_list_foa.txt)" \
        "$(awk -F'  +' 'NR == 5000 { gsub(",", "", $2); print $2 }' players_list_foa.txt)" \
        ka sa "kar ro" "a a" "a j" "a e m"
}
lookups "$(db one)" 2026-01
echo "== lookups in the last of $months months, whose index lags its ratings"
lookups "$(db series)" "$last"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
