#!/usr/bin/env bash
# Takes the screenshots in docs/ from the built program in Xvfb with the
# openbox window manager. Needs imagemagick (for import) besides the test
# packages.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/app/xadrelo}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

source scripts/xvfb.sh
start_xvfb "$work"
openbox --config-file /dev/null >/dev/null 2>&1 &
sleep 0.5
"$program" >/dev/null 2>&1 &
sleep 1.5

shot() { # window name, output file
    local id
    id=$(xdotool search --onlyvisible --name "^$1\$" | head -n1)
    import -window "$id" -frame "$2"
}
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
game() { # name, rating, result position in the list (1 to 3)
    key alt+a; xdotool type --delay 20 "$1"
    key alt+r; xdotool type --delay 20 "$2"
    key alt+d; for _ in $(seq "$3"); do key Down; done
    key alt+i
}

shot Sobre docs/sobre.png
key Return
sleep 0.5
xdotool type --delay 20 "1800"
game "Ana Souza" 1442 2
game "Bruno Lima" 1442 2
game "Carla Dias" 1442 2
key alt+c
sleep 0.5
shot Xadrelo docs/xadrelo.png
key alt+F4

# The opponent's name completed from a FIDE list: the popup is a window of
# its own, so the shot is of the screen around the rating window.
kill $(jobs -p) 2>/dev/null || true
sleep 0.5
start_xvfb "$work"
openbox --config-file /dev/null >/dev/null 2>&1 &
XDG_DATA_HOME=$work/data "${program%/app/xadrelo}/cli/xadrelo-calc" --import-list tests/fixtures/lists/players_list.txt \
    --month 2026-12 >/dev/null
XDG_DATA_HOME=$work/data "$program" >/dev/null 2>&1 &
sleep 1.5
key Return
sleep 0.5
key alt+a; xdotool type --delay 40 "a a"; sleep 0.5
key Down; key Down
id=$(xdotool search --onlyvisible --name "^Xadrelo\$" | head -n1)
eval "$(xdotool getwindowgeometry --shell "$id")"
import -window root -crop "$((WIDTH + 120))x$((HEIGHT + 40))+$((X - 10))+$((Y - 30))" docs/completar.png
key alt+F4

# The event window on a screen of a common laptop's size, a player chosen.
kill $(jobs -p) 2>/dev/null || true
sleep 0.5
start_xvfb "$work" 1366x768x24
openbox --config-file /dev/null >/dev/null 2>&1 &
sleep 0.5
"$program" tests/fixtures/trf/swiss40.trf >/dev/null 2>&1 &
sleep 2
key Down; key Down; key Down
shot "Aberto Xadrelo de Teste — Xadrelo" docs/evento.png
key alt+F4

# The event window against the list in force: the cells the file and the
# list differ on, marked, and what the list has in "Na lista".
kill $(jobs -p) 2>/dev/null || true
sleep 0.5
start_xvfb "$work" 1366x768x24
openbox --config-file /dev/null >/dev/null 2>&1 &
rm -rf "$work/data"
XDG_DATA_HOME=$work/data "${program%/app/xadrelo}/cli/xadrelo-calc" --import-list tests/fixtures/lists/players_list.txt \
    --month 2026-12 >/dev/null
player() { # rank, title, name, rating, federation, FIDE ID, birth, points, rounds
    printf "001 %4d m%3s %-33s %4s %3s %11s %10s %4s %4d%s\n" "$1" "$2" "$3" "$4" "$5" "$6" "$7" "$8" "$1" "$9"
}
{
    printf "012 Aberto Xadrelo de Dezembro\n022 Curitiba\n042 2026/12/04\n052 2026/12/06\n"
    player 1 "" "Aaberg, Antón" 2390 SWE 1701991 1972 2.5 "     6 w 1     2 w =     3 b 1"
    player 2 " FM" "Árbitro, José" 2205 BRA 12345678 1980 2.0 "     5 w =     1 b =     6 w 1"
    player 3 "" "A E M, Doshtagir" 1840 "" 10207538 "" 1.0 "     4 w 0     5 b 1     1 w 0"
    player 4 "" "A, Akshaya" 2010 IND 5031605 1994 1.5 "     3 b 1     6 b 0     5 w ="
    player 5 "" "Silva, Ana" 2000 BRA 99999 1990 1.0 "     2 b =     3 w 0     4 b ="
    player 6 "" "Souza, Rui" 1900 BRA "" 1991 1.0 "     1 b 0     4 w 1     2 b 0"
} >"$work/dezembro.trf"
XDG_DATA_HOME=$work/data "$program" "$work/dezembro.trf" >/dev/null 2>&1 &
sleep 2
key Down; key Down
shot "Aberto Xadrelo de Dezembro — Xadrelo" docs/diferencas.png
key alt+F4

# A rating period: the open's first four rounds and its last five, opened
# together, a player chosen.
sleep 0.5
python3 - tests/fixtures/trf/swiss40.trf "$work" <<'SPLIT'
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
for first, last, stage in ((1, 4, "1ª"), (5, 9, "2ª")):
    out = []
    for line in lines:
        if line.startswith("012 "):
            line = "012 Aberto Xadrelo, " + stage + " etapa"
        elif line.startswith("001 "):  # rounds from column 92, ten columns each
            line = line[:91] + line[91 + 10 * (first - 1):91 + 10 * last]
        out.append(line)
    open(f"{sys.argv[2]}/etapa{first}.trf", "w", encoding="utf-8").write("\n".join(out))
SPLIT
"$program" "$work/etapa1.trf" "$work/etapa5.trf" >/dev/null 2>&1 &
sleep 2
key Down; key Down; key Down
shot "Período de rating: 2 torneios — Xadrelo" docs/periodo.png
key alt+F4
# A player's card: six months of lists, the player's ratings changing (and
# no blitz rating in September), opened with Ctrl+I from the completion.
kill $(jobs -p) 2>/dev/null || true
sleep 0.5
start_xvfb "$work"
openbox --config-file /dev/null >/dev/null 2>&1 &
month=7
for ratings in "1812 1836 1860" "1827 1851 1849" "1840 1858 -" "1833 1870 1872" "1851 1866 1880" "1864 1879 1891"; do
    read -r standard rapid blitz <<<"$ratings"
    if [ "$blitz" = - ]; then blitz_fields='            '; else blitz_fields="$blitz  0   20"; fi
    LC_ALL=C sed "s/1840  0   40 1836  0   20 1860  0   20/$standard  9   40 $rapid  4   20 $blitz_fields/" \
        tests/fixtures/lists/players_list.txt >"$work/lista.txt"
    XDG_DATA_HOME=$work/data "${program%/app/xadrelo}/cli/xadrelo-calc" --import-list "$work/lista.txt" \
        --month "2026-$(printf %02d $month)" >/dev/null
    month=$((month + 1))
done
XDG_DATA_HOME=$work/data "$program" >/dev/null 2>&1 &
sleep 1.5
key Return
sleep 0.5
key alt+a; xdotool type --delay 40 "dosh"; sleep 0.5
key Down; key ctrl+i
sleep 1.5
shot "Ficha de A E M, Doshtagir — Xadrelo" docs/ficha.png
key ctrl+w
key alt+F4
echo "wrote docs/sobre.png, docs/xadrelo.png, docs/completar.png, docs/evento.png, docs/diferencas.png, docs/periodo.png and docs/ficha.png"
