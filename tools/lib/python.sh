# Sourced: kav_python runs /usr/bin/python3 with the project's package
# (tools/lib/kavertin) importable, e.g. kav_python -m kavertin.button_captions.
kav_python_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
kav_python() { PYTHONPATH="$kav_python_lib" /usr/bin/python3 "$@"; }
