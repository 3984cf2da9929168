#!/usr/bin/env bash
# The Debian package: its name, version and dependencies, the package folder
# and the launcher in it, and an install from the unpacked, read-only package
# folder, which stays. Arguments: the build folder and the crash test's child
# (one install from the working folder onto drive D).
set -euo pipefail
build=$1
child=$2
cd "$(dirname "$0")/../../.."
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

BUILD=$build VRAN_PACKAGE_NO_BUILD=1 scripts/package --deb "$work/package" >/dev/null
deb=$(ls "$work"/vran-fxd_3.5.3_*.deb)
info=$(dpkg-deb --info "$deb")
grep -q '^ Package: vran-fxd$' <<<"$info" || { echo "no package name"; exit 1; }
grep -q '^ Version: 3.5.3$' <<<"$info" || { echo "no version"; exit 1; }
grep -q '^ Depends: .*libc6' <<<"$info" || { echo "no Depends line"; exit 1; }
# Only the packages of the libraries the two programs name themselves: each
# package on the line owns one of their NEEDED entries.
depends=$(sed -n 's/^ Depends: //p' <<<"$info" | tr -d ' ' | tr ',' '\n')
owners=$(for p in "$build/programs/vran-fxd-install/vran-fxd-install" "$build/programs/vran-fxd/vran-fxd"; do
           objdump -p "$p" | awk '$1 == "NEEDED" {print $2}'
         done | sort -u | while read -r soname; do
           dpkg -S "*/$soname" 2>/dev/null | cut -d: -f1 | sed 's/, /\n/g' || true
         done | sort -u)
while read -r dep; do
  grep -qxF "$dep" <<<"$owners" || { echo "$dep is on the Depends line but no program links it directly"; exit 1; }
done <<<"$depends"
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for f in ./usr/bin/vran-fxd-install ./usr/lib/vran-fxd/package/vran-fxd-install \
         ./usr/lib/vran-fxd/package/VranCDDB-QWX/vran-fxd ./usr/lib/vran-fxd/package/VRANCDData-QWX/ \
         ./usr/share/applications/vran-fxd-install.desktop; do
  grep -qxF "$f" <<<"$contents" || { echo "missing $f"; exit 1; }
done
if dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Eq 'preinst|postinst|prerm|postrm'; then
  echo "a maintainer script"; exit 1
fi

dpkg-deb -x "$deb" "$work/root"
folder=$work/root/usr/lib/vran-fxd/package
chmod -R a-w "$folder"
mkdir -p "$work/C" "$work/D" "$work/registry" "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
(cd "$folder" && HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
   VRAN_DISPLAY=headless "$child" "$folder" "$work/C" "$work/D" "$work/registry" "$work/runtime")
[[ -x "$work/D/VranCDDB-QWX/vran-fxd" ]] || { echo "the terminal was not installed"; exit 1; }
[[ -f "$work/D/VRANCDSetup/vran-fxd-install" ]] || { echo "no setup program"; exit 1; }
[[ -f "$folder/vran-fxd-install" ]] || { echo "the package folder went"; exit 1; }
echo "debian package: ok"
