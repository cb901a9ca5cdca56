#!/bin/sh
# CheckDump.sh VHDATAROOT VHGUIPAGE FOLDER PAGE DUMP: writes the GUI fixtures into FOLDER, then
# compares the page tool's tags of FOLDER/PAGE, read as a file and from standard input, with DUMP.
set -eu
"$1" --gui-fixtures "$3" >/dev/null
"$2" tags "$3/$4" | diff -u "$5" -
"$2" tags - <"$3/$4" | diff -u "$5" -
