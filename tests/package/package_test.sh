#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree (argument: the build directory),
# unpacks it into a clean temporary tree with dpkg -x and checks the installed layout, the
# package's fields and that the unpacked programs run. Exit 77 (skipped) without dpkg-deb/cpack.
set -euo pipefail

build=${1:?usage: package_test.sh BUILD_DIR}
command -v dpkg-deb >/dev/null 2>&1 || { echo "dpkg-deb missing: skipped"; exit 77; }
command -v cpack >/dev/null 2>&1 || { echo "cpack missing: skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/vistrel_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { echo "no .deb built"; cat "$work/cpack.log"; exit 1; }
echo "built $(basename "$deb")"

root="$work/root"
dpkg-deb -x "$deb" "$root"

fail=0
expect() {
  if [ ! -e "$root/$1" ]; then echo "missing: /$1"; fail=1; fi
}
for f in usr/bin/vistrel usr/bin/vistrel-cli usr/bin/vistrel-sim \
         usr/share/vistrel/CarBase.vdb2 \
         usr/share/applications/vistrel.desktop \
         usr/share/icons/hicolor/scalable/apps/vistrel.svg \
         usr/lib/udev/rules.d/70-vistrel.rules \
         usr/share/man/man1/vistrel.1.gz usr/share/man/man1/vistrel-cli.1.gz usr/share/man/man1/vistrel-sim.1.gz \
         usr/share/doc/vistrel/copyright usr/share/doc/vistrel/changelog.Debian.gz; do
  expect "$f"
done
for p in vistrel vistrel-cli vistrel-sim; do
  [ -x "$root/usr/bin/$p" ] || { echo "not executable: /usr/bin/$p"; fail=1; }
done
# The live plots' module, which the window loads from /usr/bin/../<libdir>/vistrel.
find "$root/usr/lib" -path '*/vistrel/libvistrel_plots.so' | grep -q . || { echo "missing: the plots module"; fail=1; }

# The package's fields: name, version, dependencies found from the programs' libraries.
[ "$(dpkg-deb -f "$deb" Package)" = vistrel ] || { echo "wrong package name"; fail=1; }
dpkg-deb -f "$deb" Version | grep -q '^5\.46' || { echo "wrong version: $(dpkg-deb -f "$deb" Version)"; fail=1; }
for lib in libqt6core6 libqt6widgets6 libudev1 libftdi1; do
  dpkg-deb -f "$deb" Depends | grep -q "$lib" || { echo "Depends lacks $lib: $(dpkg-deb -f "$deb" Depends)"; fail=1; }
done
# The licence of the whole program.
grep -q '^License: GPL-3.0-or-later' "$root/usr/share/doc/vistrel/copyright" || { echo "copyright lacks GPL-3.0-or-later"; fail=1; }
# The desktop entry starts the installed program; the udev rule names the adapter.
grep -q '^Exec=vistrel$' "$root/usr/share/applications/vistrel.desktop" || { echo "desktop Exec wrong"; fail=1; }
grep -q 'KORVEL GPS' "$root/usr/lib/udev/rules.d/70-vistrel.rules" || { echo "udev rule lacks the adapter"; fail=1; }
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$root/usr/share/applications/vistrel.desktop" || fail=1
fi
# Man pages are valid gzip and name their program.
for p in vistrel vistrel-cli vistrel-sim; do
  gzip -dc "$root/usr/share/man/man1/$p.1.gz" | grep -q "^\.TH ${p^^}" || { echo "man page $p broken"; fail=1; }
done
# The unpacked programs run.
"$root/usr/bin/vistrel-cli" --version | grep -q '^vistrel-cli ' || { echo "vistrel-cli does not run"; fail=1; }
"$root/usr/bin/vistrel-sim" --help >/dev/null || { echo "vistrel-sim does not run"; fail=1; }

[ $fail -eq 0 ] && echo "package contents OK"
exit $fail
