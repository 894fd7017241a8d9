#!/usr/bin/env bash
# Runs the walkthrough of the real program on a virtual display with its own session bus
# and accessibility bus. Arguments: the program, the install tool; optionally another script
# of this folder (repairs.py) and the folder for its screenshots.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/ruvelo-walkthrough.XXXXXX)
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM
export RUVELO_SETTINGS="$work/settings.ini" XDG_DATA_HOME="$work/share" XDG_CONFIG_HOME="$work/config" \
       XDG_RUNTIME_DIR="$work/runtime" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
       LANG=C.UTF-8 NO_AT_BRIDGE=0 BROWSER=false
mkdir -m 700 -p "$work/runtime"
script=${3:-walkthrough.py}
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x900x24" \
  /usr/bin/python3 "$here/$script" "$1" "$2" "$work" "${4:-$PWD}"
