#!/usr/bin/env bash
# Takes the screenshots in docs/ (or in FOLDER) from the built program in
# Xvfb with the openbox window manager. Needs imagemagick (for import)
# besides the test packages.
#   scripts/screenshots.sh [PROGRAM [FOLDER]]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/app/xadrelo}
out=${2:-docs}
calc=${program%/app/xadrelo}/cli/xadrelo-calc
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

source scripts/xvfb.sh

# Waits until the command succeeds, for at most ten seconds.
wait_for() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    echo "gave up waiting for: $*" >&2
    exit 1
}
window_manager_is_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# A new X server with the openbox window manager, on a screen of SCREEN
# (1024x768x24 unless given); whatever ran on the one before is ended.
new_screen() { # [SCREEN]
    kill $(jobs -p) 2>/dev/null || true
    wait || true
    start_xvfb "$work" "$@"
    openbox --config-file /dev/null >/dev/null 2>&1 &
    wait_for window_manager_is_up
}

# The id of the window named $1 once it is on screen.
window() {
    local id
    id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1) || true
    [ -n "$id" ] || { echo "no window named '$1' came up" >&2; exit 1; }
    echo "$id"
}
# Waits until the window named $1 has the keyboard.
focused() {
    local id
    id=$(window "$1")
    wait_for is_active "$id"
}
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
shot() { # window name, output file
    local id
    id=$(window "$1")
    import -window "$id" -frame "$out/$2"
}
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
game() { # name, rating, result position in the list (1 to 3)
    key alt+a; xdotool type --delay 20 "$1"
    key alt+r; xdotool type --delay 20 "$2"
    key alt+d; for _ in $(seq "$3"); do key Down; done
    key alt+i
}
# Imports the players' list into the data folder the program then reads,
# as the month given.
import_list() { # file, month
    XDG_DATA_HOME=$work/data "$calc" --import-list "$1" --month "$2" >/dev/null
}

# The program, started with the arguments given; $app is its process.
start() {
    XDG_DATA_HOME=$work/data "$program" "$@" >/dev/null 2>&1 &
    app=$!
}
# Closes the active window, the program's last, and waits until it has ended.
close_program() {
    key alt+F4
    wait_for program_has_ended
}
program_has_ended() { ! kill -0 "$app" 2>/dev/null; }
# The completion's popup is a window of its own beside the rating window.
popup_is_shown() { [ "$(xdotool search --onlyvisible --pid "$app" '.' 2>/dev/null | wc -l)" -ge 2 ]; }
# Past the About dialog the program shows first, to the rating window.
past_about() {
    focused Sobre
    key Return
    focused Xadrelo
}

new_screen
start
shot Sobre sobre.png
past_about
xdotool type --delay 20 "1800"
game "Ana Souza" 1442 2
game "Bruno Lima" 1442 2
game "Carla Dias" 1442 2
key alt+c
shot Xadrelo xadrelo.png
close_program

# The opponent's name completed from a FIDE list: the popup is a window of
# its own, so the shot is of the screen around the rating window.
new_screen
import_list tests/fixtures/lists/players_list.txt 2026-12
start
past_about
key alt+a; xdotool type --delay 40 "a a"
wait_for popup_is_shown
key Down; key Down
eval "$(xdotool getwindowgeometry --shell "$(window Xadrelo)")"
import -window root -crop "$((WIDTH + 120))x$((HEIGHT + 40))+$((X - 10))+$((Y - 30))" "$out/completar.png"
close_program

# The event window on a screen of a common laptop's size, a player chosen.
new_screen 1366x768x24
rm -rf "$work/data"
start tests/fixtures/trf/swiss40.trf
focused "Aberto Xadrelo de Teste — Xadrelo"
key Down; key Down; key Down
shot "Aberto Xadrelo de Teste — Xadrelo" evento.png
close_program

# The event window against the list in force: the cells the file and the
# list differ on, marked, and what the list has in "Na lista".
import_list tests/fixtures/lists/players_list.txt 2026-12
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
start "$work/dezembro.trf"
focused "Aberto Xadrelo de Dezembro — Xadrelo"
key Down; key Down
shot "Aberto Xadrelo de Dezembro — Xadrelo" diferencas.png
close_program

# A rating period: the open's first four rounds and its last five, opened
# together, a player chosen; no list.
rm -rf "$work/data"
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
start "$work/etapa1.trf" "$work/etapa5.trf"
focused "Período de rating: 2 torneios — Xadrelo"
key Down; key Down; key Down
shot "Período de rating: 2 torneios — Xadrelo" periodo.png
close_program

# A player's card: lists of three spells of months, the player's ratings
# changing (and no blitz rating in one month), one list without him; opened
# with Ctrl+I once the completion has taken him.
new_screen
rm -rf "$work/data"
for list in "2024-03 1812 1836 1860" "2024-04 1827 1851 1849" "2024-05 1840 1858 -" "2024-06 1833 1870 1872" \
    "2024-12 - - -" "2025-05 1851 1866 1880" "2025-06 1864 1879 1891" "2025-07 1858 1884 1886"; do
    read -r month standard rapid blitz <<<"$list"
    if [ "$standard" = - ]; then
        LC_ALL=C sed '/^10207538 /d' tests/fixtures/lists/players_list.txt >"$work/lista.txt"
    else
        if [ "$blitz" = - ]; then blitz_fields='            '; else blitz_fields="$blitz  0   20"; fi
        LC_ALL=C sed "s/1840  0   40 1836  0   20 1860  0   20/$standard  9   40 $rapid  4   20 $blitz_fields/" \
            tests/fixtures/lists/players_list.txt >"$work/lista.txt"
    fi
    import_list "$work/lista.txt" "$month"
done
start
past_about
key alt+a; xdotool type --delay 40 "dosh"
wait_for popup_is_shown
key Down; key Return; key ctrl+i
focused "Ficha de A E M, Doshtagir — Xadrelo"
shot "Ficha de A E M, Doshtagir — Xadrelo" ficha.png
key ctrl+w
close_program
echo "wrote sobre.png, xadrelo.png, completar.png, evento.png, diferencas.png, periodo.png and ficha.png in $out/"
