#!/usr/bin/env bash
# The event window in a real X server, driven from outside with xdotool as a
# user would, under the openbox window manager; texts are read back through
# the accessibility bus, as a screen reader reads them.
#   e2e_event_xvfb.sh path/to/xadrelo path/to/xadrelo-calc fixtures-folder
set -euo pipefail
if [ -z "${XADRELO_E2E_BUS:-}" ]; then # a session bus of our own, for the accessibility bus
    XADRELO_E2E_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
program=$1
calc=$2
fixtures=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# A data folder of its own: the rating lists a developer imported stay out.
export XDG_DATA_HOME=$work/data
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "program log:"; cat "$work"/program*.log 2>/dev/null' ERR

source "$here/e2e_lib.sh"
source "$here/../../scripts/xvfb.sh"
start_xvfb "$work" || fail "no X server"
pids+=($!)
openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
sleep 0.5

app=
start() { # arguments of the program
    "$program" "$@" >"$work/program.log" 2>&1 &
    app=$!
    pids+=($app)
}
start_to_rating_window() { # the program alone: its About box, then the rating window
    start
    expect_windows "Sobre"
    key Return
    expect_windows "Xadrelo"
}
type_text() {
    xdotool type --delay 10 "$1"
    sleep 0.2
}
wait_file() {
    for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done
    fail "no file $1"
}
a11y() { /usr/bin/python3 "$here/a11y_text.py" "$@"; }

event="Torneio Aberto de Teste — Xadrelo"

# A file by argument: the event window alone, no About dialog, no rating window.
start "$fixtures/round_robin.trf"
expect_windows "$event"
# Its window class is the one the desktop entry names, so that a dock puts
# the window under the launcher.
class=$(sed -n 's/^StartupWMClass=//p' "$here/../../packaging/org.example.Xadrelo.desktop")
xprop -id "$(xdotool search --onlyvisible --pid "$app" '.' | head -n1)" WM_CLASS | grep -q "\"$class\"" ||
    fail "the window's class is not '$class'"

# Ctrl+S: the save dialog with its name field focused, the CSV for
# Brazilian spreadsheets first. The CSV holds the command line's figures,
# with decimal commas and ';' between fields.
key ctrl+s
expect_windows "Exportar relatório,$event"
key ctrl+a
type_text "$work/relatorio.csv"
key Return
wait_file "$work/relatorio.csv"
expect_windows "$event"
grep -q '^2;Márcia Gonçalves;2100002;;BRA;1990;1950;3;3;1;1975;1952;+2;20;rating abaixo de 2400;3;1;2100;1,08;-1,60;1948;;' "$work/relatorio.csv" ||
    fail "the CSV lacks Márcia's figures: $(cat "$work/relatorio.csv")"
"$calc" --trf "$fixtures/round_robin.trf" | sed -n 3p | grep -q $'^2\tMárcia Gonçalves\t1950\t3\t1\t1952\t+2\t1975' ||
    fail "xadrelo-calc disagrees"

key ctrl+s
key ctrl+a
type_text "$work/relatorio.pdf"
key Return
wait_file "$work/relatorio.pdf"
sleep 0.5
text=$(pdftotext "$work/relatorio.pdf" -)
for expected in "Torneio Aberto de Teste" "Márcia Gonçalves" "Cláudio Brandão" "1952" "-1,60" "Página 1 de 1"; do
    grep -qF -- "$expected" <<<"$text" || fail "the PDF lacks '$expected'"
done

# Márcia (the second row) to the rating window: Calcular there gives the
# table's new rating by our method.
key Down
table=$(a11y cell 1 8)
[ "$table" = 1952 ] || fail "the table shows '$table' for Márcia"
key ctrl+Return
expect_windows "$event,Xadrelo"
[ "$(a11y edit)" = 1950 ] || fail "the rating window got '$(a11y edit)' as the player's rating"
key alt+c
sleep 0.3
result=$(a11y result)
[ "$result" = "$table" ] || fail "Calcular gave '$result', the table '$table'"
kill "$app"
wait "$app" 2>/dev/null || true

# The program's own start, then Ctrl+O in the rating window: the event opens
# beside it.
start_to_rating_window
key ctrl+o
expect_windows "Abrir relatório de torneio,Xadrelo"
type_text "$fixtures/round_robin.trf"
key Return
expect_windows "$event,Xadrelo"
kill "$app"
wait "$app" 2>/dev/null || true

# A FIDE list imported from the rating window (Ctrl+L, no control of its
# own), the file typed into the dialog: the event of players on it opened
# afterwards is rated from it, says so in its header, and its CSV has the K
# the list publishes (Aaberg's 10, where the rule alone gives 20).
lists=$(cd "$fixtures/../lists" && pwd)
listed="Aberto Listado — Xadrelo"
said() { # TITLE TEXT: waits until the window titled TITLE shows TEXT
    for _ in $(seq 100); do
        grep -qF -- "$2" <<<"$(a11y box "$1" 2>/dev/null)" && return 0
        sleep 0.1
    done
    fail "the window '$1' never said '$2': $(a11y box "$1" 2>&1)"
}
start_to_rating_window
key ctrl+l
expect_windows "Importar lista FIDE,Xadrelo"
type_text "$lists/standard_dec26frl.txt"
key Return
said "Importar lista FIDE" "Lista FIDE de dezembro de 2026 importada: 5 jogadores."
xdotool windowactivate --sync "$(xdotool search --onlyvisible --pid "$app" --name '^Importar lista FIDE$' | head -n1)" 2>/dev/null || true
key Return
expect_windows "Xadrelo"
key ctrl+o
expect_windows "Abrir relatório de torneio,Xadrelo"
type_text "$fixtures/listed_players.trf"
key Return
expect_windows "$listed,Xadrelo"
said "$listed" "Ratings, K, título, federação e nascimento pela lista FIDE de dezembro de 2026, a lista em vigor no início do torneio."
key ctrl+s
expect_windows "$listed,Exportar relatório,Xadrelo"
key ctrl+a
type_text "$work/listado.csv"
key Return
wait_file "$work/listado.csv"
grep -q '^1;Aaberg, Anton;1701991;.*;10;da lista em vigor;' "$work/listado.csv" ||
    fail "the CSV lacks the list's K for Aaberg: $(cat "$work/listado.csv")"
kill "$app"
wait "$app" 2>/dev/null || true

# The list imported, the rating window's opponent completes from it: three
# letters, Down to the first player, Return; the list's name and standard
# rating fill the opponent's fields.
start_to_rating_window
key alt+a
type_text "Aab"
sleep 1
key Down
key Return
sleep 0.3
for _ in $(seq 30); do
    [ "$(a11y edit 2)" = 2393 ] && break
    sleep 0.1
done
[ "$(a11y edit 1)" = "Aaberg, Anton" ] || fail "the completion wrote '$(a11y edit 1)' as the opponent"
[ "$(a11y edit 2)" = 2393 ] || fail "the completion filled '$(a11y edit 2)' as the opponent's rating"
kill "$app"
wait "$app" 2>/dev/null || true

# OK in the error box ends the program, which exits with status 1.
close_box_and_expect_exit() { # when
    local box status=0
    box=$(xdotool search --onlyvisible --pid "$app" --name '^xadrelo$' | head -n1)
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    key Return
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app" 2>/dev/null && fail "the program is still running $1"
    wait "$app" || status=$?
    [ "$status" = 1 ] || fail "exit status $status $1"
}

# A refused file: the error box with the reader's line and columns, no event
# window, and the program ends when the box is closed.
printf '012 Quebrado\n001  1\n' >"$work/quebrado.trf"
start "$work/quebrado.trf"
expect_windows "Xadrelo" # the box is titled with the program's name
message=$(a11y box)
grep -qF "quebrado.trf: linha 2: registro de jogador curto demais para o número inicial (colunas 5 a 8)" <<<"$message" ||
    fail "the error box says '$message'"
close_box_and_expect_exit "after a refused file"

# A copy of the program with no event windows' module where it looks: the
# error box says so, in one line, and the program ends when it is closed.
mkdir -p "$work/bin"
cp "$program" "$work/bin/xadrelo"
program="$work/bin/xadrelo"
start "$fixtures/round_robin.trf"
expect_windows "Xadrelo"
message=$(a11y box)
grep -qE "^A janela de eventos não pôde ser carregada: $work/.*/xadrelo/xadrelo-event\.so: arquivo ou diretório inexistente\.\$" <<<"$message" ||
    fail "the error box says '$message'"
close_box_and_expect_exit "without the module"
echo "event window: opened by argument and by Ctrl+O, CSV and PDF written, Calcular agrees with the table; a FIDE list imported by Ctrl+L rates the next event; without its module, a clear error"
