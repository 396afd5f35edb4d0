#!/usr/bin/env bash
# The libraries only the event windows and their reports use (the print
# support, the spreadsheet writer, the zip library under it, the charts of
# the players' cards, and the FIDE lists' database, which the name
# completion loads the module for) are the
# module's, which the program loads when it opens an event: the loader must
# not map them when the program starts.
#   start_libraries.sh path/to/xadrelo path/to/xadrelo-event.so
set -euo pipefail
program=$1
module=$2
event_only='libQt6PrintSupport\.so|libQt6Charts\.so|libxlsxwriter\.so|libminizip\.so|libsqlite3\.so'

# Everything the loader maps for each, dependencies of dependencies included.
module_libraries=$(ldd "$module")
program_libraries=$(ldd "$program")
# The names above are the ones the module really needs, or this proves nothing.
for name in libQt6PrintSupport libQt6Charts libxlsxwriter libminizip libsqlite3; do
    grep -q "$name\.so" <<<"$module_libraries" || { echo "FAIL: the module does not need $name" >&2; exit 1; }
done
if grep -E "$event_only" <<<"$program_libraries"; then
    echo "FAIL: the program maps the event windows' libraries at start" >&2
    exit 1
fi
echo "start maps none of: ${event_only//\\/}"
