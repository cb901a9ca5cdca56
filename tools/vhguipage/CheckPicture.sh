#!/bin/sh
# CheckPicture.sh VHDATAROOT VHGUIPAGE FOLDER PAGE WIDTH GOLDEN: writes the GUI fixtures into
# FOLDER, then paints FOLDER/PAGE at WIDTH, read as a file and from standard input, and compares
# both pictures byte for byte with the committed GOLDEN (the painting and the PNG writer are exact
# on the installed fonts). With VH_WRITE_GOLDEN=1 the golden is written instead.
set -eu
"$1" --gui-fixtures "$3" >/dev/null
"$2" png "$3/$4" "$5" "$3/$4-$5.png"
if [ "${VH_WRITE_GOLDEN:-}" = 1 ]; then
    cp "$3/$4-$5.png" "$6"
    echo "wrote $6"
    exit 0
fi
cmp "$6" "$3/$4-$5.png"
"$2" png - "$5" "$3/$4-$5-stdin.png" <"$3/$4"
cmp "$6" "$3/$4-$5-stdin.png"
