#!/usr/bin/env bash
# cmake --install into a fresh prefix: the engine, the example starter, the examples, the
# desktop entry (checked by desktop-file-validate) and its icon; then the installed starter
# runs the contacts example unattended and its grid shows the sample rows.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/quorix bin/quorix-example share/applications/quorix.desktop \
         share/icons/hicolor/scalable/apps/quorix.svg \
         share/quorix/examples/contacts/forms.xml share/quorix/examples/contacts/sample.sql \
         share/quorix/examples/orders/forms.xml share/quorix/examples/orders/graphics.dll; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
[ -x "$prefix/bin/quorix-example" ] || { echo "the starter is not executable" >&2; exit 1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/quorix.desktop"
fi
grep -q '^Icon=quorix$' "$prefix/share/applications/quorix.desktop"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/quorix.svg"

mkdir -m 700 "$work/runtime"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data \
  XDG_CONFIG_HOME=$work/config QUORIX_QUIT_AFTER_START=1 QUORIX_NONINTERACTIVE=1 \
  QUORIX_DUMP_UI=$work/ui.json "$prefix/bin/quorix-example" contacts
[ -f "$work/data/quorix/examples/contacts/sqlite.db" ] || { echo "no database in the copied example" >&2; exit 1; }
/usr/bin/python3 - "$work/ui.json" <<'PY'
import json, sys
ui = json.load(open(sys.argv[1]))
for form in ui["forms"]:
    for c in form["controls"]:
        if c["name"] == "gridContacts":
            rows = c["grid"]["RowCount"]
            assert rows == 36, "gridContacts shows %d rows" % rows
            sys.exit(0)
sys.exit("gridContacts is not in the dump")
PY
echo "installed and started"
