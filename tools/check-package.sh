#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree and checks it: lintian
# without errors, the menu entry and the AppStream data valid. As root (CI), or with
# RUVELO_INSTALL_PACKAGE=1, it then installs the package and starts the installed program
# under a virtual display with a fresh settings file and data directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rm -f "$build"/ruvelo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/ruvelo_*.deb)
echo "package: $(basename "$deb")"
lintian --fail-on error "$deb"
desktop-file-validate "$root/packaging/org.ruvelo.Ruvelo.desktop"
appstreamcli validate --no-net --pedantic "$root/packaging/org.ruvelo.Ruvelo.metainfo.xml" >/dev/null \
  || appstreamcli validate --no-net "$root/packaging/org.ruvelo.Ruvelo.metainfo.xml"

if [ "$(id -u)" -ne 0 ] && [ "${RUVELO_INSTALL_PACKAGE:-0}" != 1 ]; then
  echo "package built and checked; not installed (run as root or with RUVELO_INSTALL_PACKAGE=1)"
  exit 0
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --reinstall "$deb" >/dev/null
test "$(/usr/bin/ruvelo --version)" = "ruvelo $(dpkg-query -W -f='${Version}' ruvelo)"
/usr/bin/ruvelo-install --help >/dev/null
desktop-file-validate /usr/share/applications/org.ruvelo.Ruvelo.desktop

# The installed program starts: with a fresh settings file it sets up its data directory
# and waits at the enrolment of the first user.
scratch=$(mktemp -d /tmp/ruvelo-package.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export RUVELO_SETTINGS="$scratch/settings.ini" XDG_DATA_HOME="$scratch/share"
/usr/bin/ruvelo-install "$scratch/data" >/dev/null
set +e
timeout 15 xvfb-run -a /usr/bin/ruvelo >"$scratch/out.txt" 2>&1
status=$?
set -e
if [ "$status" -ne 124 ]; then
  echo "the installed program ended by itself (status $status):" >&2
  cat "$scratch/out.txt" >&2
  exit 1
fi
echo "installed program started from /usr/bin and kept running"
