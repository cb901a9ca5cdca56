#!/bin/sh
# CheckLayout.sh VHDATAROOT VHGUIPAGE FOLDER PAGE WIDTH DUMP: writes the GUI fixtures into FOLDER,
# then compares the page tool's layout of FOLDER/PAGE at WIDTH, read as a file and from standard
# input, with DUMP.
set -eu
"$1" --gui-fixtures "$3" >/dev/null
"$2" layout "$3/$4" "$5" | diff -u "$6" -
"$2" layout - "$5" <"$3/$4" | diff -u "$6" -
