#!/usr/bin/env bash
# Builds the Debian packages from a release build in build/package and checks
# what they hold:
#   abrivo         the programs: file list, control fields (Depends computed
#                  from the linked libraries, Recommends a CJK font), the
#                  desktop entry, the icon sizes and the manual pages;
#   libabrivo2     the shared library: file list, SONAME, only the public API
#                  exported, shlibs file, Depends;
#   libabrivo-dev  header, CMake package and pkg-config file, Depends on
#                  exactly this libabrivo2; a program builds with pkg-config
#                  against the two unpacked packages and runs;
#   python3-abrivo the Python module: file list, Depends, and the unpacked
#                  module imports and summarises.
# Every package: its copyright file and changelog, no maintainer script that
# would keep it in state "rc" after removal, and lintian (no errors; the
# warnings below are explained). As root, when no Abrivo package is installed,
# the four are installed, used, removed and purged, and nothing may remain.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
abrivo_require_packages "${ABRIVO_BUILD_PACKAGES[@]}" dpkg-dev file desktop-file-utils man-db binutils \
  pybind11-dev python3-dev lintian

build=build/package
cmake --preset release -B "$build" -DABRIVO_BUILD_TESTS=OFF -DABRIVO_BUILD_PYTHON=ON >/dev/null
cmake --build "$build"
rm -f "$build"/*.deb
cpack_output=$(cd "$build" && cpack -G DEB 2>&1)
# cpack warns, for instance, about a shared object without SONAME in a
# package whose shlibs file it writes.
if grep -q 'Warning' <<<"$cpack_output"; then
  echo "FAIL: cpack warns:" >&2
  echo "$cpack_output" >&2
  exit 1
fi

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# One .deb of each package, and no other.
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
expected_debs="abrivo_${version}_$arch.deb
libabrivo-dev_${version}_$arch.deb
libabrivo2_${version}_$arch.deb
python3-abrivo_${version}_$arch.deb"
actual_debs=$(cd "$build" && ls -1 -- *.deb | LC_ALL=C sort)
[ "$actual_debs" = "$expected_debs" ] || {
  echo "FAIL: expected in $build:" $expected_debs "; found:" $actual_debs >&2
  exit 1
}
deb=$build/abrivo_${version}_$arch.deb
libdeb=$build/libabrivo2_${version}_$arch.deb
devdeb=$build/libabrivo-dev_${version}_$arch.deb
pydeb=$build/python3-abrivo_${version}_$arch.deb

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unpacked=$work/abrivo
dpkg-deb -x "$deb" "$unpacked"

# files DEB: every file and link of a package ("path -> target" for links).
files() {
  dpkg-deb -c "$1" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' |
    LC_ALL=C sort
}
# fields DEB: checks the control fields named by FIELD|REGEX lines on stdin.
fields() {
  local field pattern value
  while IFS='|' read -r field pattern; do
    value=$(dpkg-deb -f "$1" "$field")
    [[ "$value" =~ $pattern ]] || fail "$(basename "$1"): $field is '$value', expected /$pattern/"
  done
}

# --- abrivo: the programs ---------------------------------------------------

# Every file, and nothing else: a stray header or library would show.
expected_files="./usr/bin/abrivo
./usr/bin/abrivo-cli
./usr/share/applications/abrivo.desktop
./usr/share/doc/abrivo/changelog.gz
./usr/share/doc/abrivo/copyright
./usr/share/icons/hicolor/128x128/apps/abrivo.png
./usr/share/icons/hicolor/16x16/apps/abrivo.png
./usr/share/icons/hicolor/32x32/apps/abrivo.png
./usr/share/icons/hicolor/scalable/apps/abrivo.svg
./usr/share/man/man1/abrivo-cli.1.gz
./usr/share/man/man1/abrivo.1.gz"
diff <(echo "$expected_files") <(files "$deb") >&2 || fail "abrivo: file list differs (< expected, > packaged)"

# The packaged program names the version the package carries.
printed=$("$unpacked/usr/bin/abrivo-cli" --version) || fail "packaged abrivo-cli --version failed"
[ "$printed" = "abrivo-cli $version" ] || fail "package version $version, program says '$printed'"

# Control fields: exact values, and Depends as dpkg-shlibdeps writes it. The
# programs link the engine statically, so they do not depend on libabrivo2.
fields "$deb" <<EOF
Package|^abrivo$
Version|^$version$
Architecture|^$arch$
Maintainer|^Abrivo developers <abrivo@example\.org>$
Section|^text$
Description|^[^[:space:]].*
Depends|(^|, )libc6 \(>= [^)]+\)
Depends|(^|, )libqt6widgets6 \(>= [^)]+\)
Recommends|^fonts-noto-cjk \| fonts-wqy-zenhei( \| [a-z0-9-]+)*$
EOF
[[ $(dpkg-deb -f "$deb" Depends) != *libabrivo* ]] || fail "abrivo depends on libabrivo"

# Hints are advice; warnings and errors are not.
entry="$unpacked/usr/share/applications/abrivo.desktop"
problems=$(desktop-file-validate "$entry" | grep -v ': hint: ' || true)
[ -z "$problems" ] || fail "desktop-file-validate: $problems"
# The desktop offers the window for text files, and passes them on.
grep -qx 'Exec=abrivo %F' "$entry" || fail "abrivo.desktop: Exec does not take files (%F)"
grep -qx 'MimeType=\(.*;\)\?text/plain;.*' "$entry" || fail "abrivo.desktop: no MimeType text/plain"

for size in 16 32 128; do
  icon="$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/abrivo.png"
  [[ $(file -b "$icon") == *"PNG image data, $size x $size,"* ]] || fail "$icon is not a ${size}x$size PNG"
done

# The manual pages render without a single troff warning.
for page in abrivo abrivo-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 \
    -l "$unpacked/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null) || fail "man cannot render $page.1"
  [ -z "$warnings" ] || fail "man page $page.1: $warnings"
done

# --- libabrivo2: the shared library -----------------------------------------

lib_files="./usr/lib/libabrivo.so.2 -> libabrivo.so.$version
./usr/lib/libabrivo.so.$version
./usr/share/doc/libabrivo2/changelog.gz
./usr/share/doc/libabrivo2/copyright"
diff <(echo "$lib_files") <(files "$libdeb") >&2 || fail "libabrivo2: file list differs (< expected, > packaged)"

fields "$libdeb" <<EOF
Package|^libabrivo2$
Version|^$version$
Architecture|^$arch$
Section|^libs$
Description|^[^[:space:]].*
Depends|(^|, )libc6 \(>= [^)]+\)
Depends|(^|, )libstdc\+\+6 \(>= [^)]+\)
EOF

# The shlibs file makes programs built against the library depend on it.
mkdir "$work/control"
dpkg-deb -e "$libdeb" "$work/control"
shlibs=$(cat "$work/control/shlibs" 2>/dev/null || true)
[ "$shlibs" = "libabrivo 2 libabrivo2 (>= $version)" ] || fail "libabrivo2: shlibs is '$shlibs'"
# dpkg runs ldconfig through its trigger, as for Debian's libraries.
[ "$(cat "$work/control/triggers" 2>/dev/null)" = "activate-noawait ldconfig" ] ||
  fail "libabrivo2: no ldconfig trigger"

root=$work/root  # both library packages, as they would be installed
dpkg-deb -x "$libdeb" "$root"
dpkg-deb -x "$devdeb" "$root"
so=$root/usr/lib/libabrivo.so.$version
soname=$(objdump -p "$so" | awk '$1 == "SONAME" { print $2 }')
[ "$soname" = "libabrivo.so.2" ] || fail "libabrivo2: SONAME is '$soname'"
# Only the public API is exported, under the version node ABRIVO_2; the
# engine's internals stay hidden.
exported=$(nm -D --defined-only "$so" | awk '{ print $3 }')
stray=$(echo "$exported" | grep -v '@@ABRIVO_2$' | grep -vx 'ABRIVO_2' || true)
[ -z "$stray" ] || fail "libabrivo2 exports symbols outside ABRIVO_2: $stray"
api=$(echo "$exported" | sed 's/@@ABRIVO_2$//' | c++filt | grep -vx 'ABRIVO_2' | LC_ALL=C sort -u)
for wanted in 'abrivo::summarise(abrivo::Request const&)' 'abrivo::version()' \
  'typeinfo for abrivo::Cancelled' 'typeinfo for abrivo::InvalidText'; do
  grep -qxF "$wanted" <<<"$api" || fail "libabrivo2 does not export $wanted"
done
outside=$(grep -v '^\(typeinfo for \|typeinfo name for \|vtable for \)\?abrivo::' <<<"$api" || true)
[ -z "$outside" ] || fail "libabrivo2 exports names outside abrivo::: $outside"
internal=$(grep -E 'abrivo::(Engine|Table|boundary|gbk)|abrivo::[a-z]+Text\(' <<<"$api" || true)
[ -z "$internal" ] || fail "libabrivo2 exports internals: $internal"

# --- libabrivo-dev: building against the library ---------------------------

dev_files="./usr/include/abrivo/abrivo.h
./usr/lib/cmake/Abrivo/AbrivoConfig.cmake
./usr/lib/cmake/Abrivo/AbrivoConfigVersion.cmake
./usr/lib/cmake/Abrivo/AbrivoTargets-release.cmake
./usr/lib/cmake/Abrivo/AbrivoTargets.cmake
./usr/lib/libabrivo.so -> libabrivo.so.2
./usr/lib/pkgconfig/abrivo.pc
./usr/share/doc/libabrivo-dev/changelog.gz
./usr/share/doc/libabrivo-dev/copyright"
diff <(echo "$dev_files") <(files "$devdeb") >&2 || fail "libabrivo-dev: file list differs (< expected, > packaged)"

fields "$devdeb" <<EOF
Package|^libabrivo-dev$
Version|^$version$
Architecture|^$arch$
Section|^libdevel$
Description|^[^[:space:]].*
Depends|^libabrivo2 \(= $version\)$
EOF

# The pkg-config file of the unpacked tree points into that tree, and a
# program built with it links the packaged library and runs.
export PKG_CONFIG_PATH=$root/usr/lib/pkgconfig
[ "$(pkg-config --modversion abrivo)" = "$version" ] || fail "abrivo.pc: version $(pkg-config --modversion abrivo)"
cat >"$work/hello.cpp" <<'EOF'
#include <abrivo/abrivo.h>

#include <iostream>

int main() {
  abrivo::Request request;
  request.article = "The fishing fleet came home early. The weather turned. The fleet was safe.";
  abrivo::Summary s = abrivo::summarise(request);
  std::cout << abrivo::version() << '|' << (s.language == abrivo::Language::English) << '|'
            << s.status << '\n';
}
EOF
# shellcheck disable=SC2046 # pkg-config prints several words
if g++ -std=c++17 -Wall -Wextra -Werror -o "$work/hello" "$work/hello.cpp" $(pkg-config --cflags --libs abrivo); then
  needed=$(objdump -p "$work/hello" | awk '$1 == "NEEDED" { print $2 }')
  grep -qx 'libabrivo.so.2' <<<"$needed" || fail "a program built with abrivo.pc does not need libabrivo.so.2"
  said=$(LD_LIBRARY_PATH=$root/usr/lib "$work/hello") || fail "the program built against the packages failed"
  [[ "$said" == "$version|1|原文"* ]] || fail "the program built against the packages said '$said'"
else
  fail "a C++17 program does not build with pkg-config --cflags --libs abrivo"
fi

# --- python3-abrivo: the Python module ----------------------------------------

site=usr/lib/python3/dist-packages
so=$(files "$pydeb" | grep -o '_abrivo\.cpython-[^/]*\.so$' || true)
[ -n "$so" ] || fail "python3-abrivo: no compiled module"
expected_files="./$site/abrivo/__init__.py
./$site/abrivo/__init__.pyi
./$site/abrivo/$so
./$site/abrivo/py.typed
./usr/share/doc/python3-abrivo/changelog.gz
./usr/share/doc/python3-abrivo/copyright"
diff <(echo "$expected_files") <(files "$pydeb") >&2 ||
  fail "python3-abrivo: file list differs (< expected, > packaged)"
pyversion=$(/usr/bin/python3 -c 'import sys; print("%d\\.%d" % sys.version_info[:2])')
fields "$pydeb" <<EOF
Package|^python3-abrivo$
Section|^python$
Depends|(^|, )python3 \(>= $pyversion\)
Depends|(^|, )libstdc\+\+6 \(>= [^)]+\)
EOF
dpkg-deb -x "$pydeb" "$work/python"
said=$(PYTHONPATH=$work/python/$site /usr/bin/python3 -c '
import abrivo
print(abrivo.__file__, abrivo.summarise("The tree is green. The tree is tall. The tree is old.").language)') ||
  fail "python3-abrivo: the unpacked module does not import"
[[ "$said" == "$work/python/$site/abrivo/__init__.py en" ]] || fail "python3-abrivo: the module said '$said'"

# --- Every package: Debian's conventions ------------------------------------

for package in "$deb" "$libdeb" "$devdeb" "$pydeb"; do
  name=$(dpkg-deb -f "$package" Package)
  tree=$work/all/$name
  mkdir -p "$tree"
  dpkg-deb -x "$package" "$tree"
  dpkg-deb -e "$package" "$tree/DEBIAN"
  doc=$tree/usr/share/doc/$name
  # The copyright file in the machine-readable format, and the changelog
  # (gzip -9n, as lintian wants it) whose latest entry is this version.
  head -n 1 "$doc/copyright" 2>/dev/null |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$name: no machine-readable copyright file"
  logged=$(gzip -dc "$doc/changelog.gz" 2>/dev/null | dpkg-parsechangelog -l - -S Version 2>/dev/null || true)
  [ "$logged" = "$version" ] || fail "$name: the changelog's latest version is '$logged', not $version"
  # dpkg keeps a removed package in state "rc" while it has configuration
  # files or a postrm to run at purge; these packages have neither.
  for kept in conffiles postrm; do
    [ ! -e "$tree/DEBIAN/$kept" ] || fail "$name: has $kept, so removing it leaves it in state rc"
  done
done

# lintian: no errors. Warnings that stay, each with its reason:
#   pkg-config-unavailable-for-cross-compilation: the library and so its
#     abrivo.pc live in /usr/lib, not in the multiarch folder; the packages
#     are built natively and are not meant for cross builds.
accepted_warnings=pkg-config-unavailable-for-cross-compilation
lintian_output=$(lintian --no-cfg --fail-on error,warning --suppress-tags "$accepted_warnings" \
  "$deb" "$libdeb" "$devdeb" "$pydeb" 2>&1 | grep -v '^running with root privileges' || true)
[ -z "$lintian_output" ] || fail "lintian: $lintian_output"

# --- Installed, used, removed and purged -------------------------------------

packages=(abrivo libabrivo2 libabrivo-dev python3-abrivo)
installed=$(dpkg-query -W -f='${db:Status-Abbrev}${Package}\n' "${packages[@]}" 2>/dev/null |
  grep -v '^un' || true)
if [ "$(id -u)" -ne 0 ]; then
  echo "Not root: the packages are not installed and removed." >&2
elif [ -n "$installed" ]; then
  echo "Abrivo packages are installed already, so they are not installed and removed:" $installed >&2
else
  export DEBIAN_FRONTEND=noninteractive
  dpkg -i "$deb" "$libdeb" "$devdeb" "$pydeb" >/dev/null || fail "dpkg -i of the four packages failed"
  expected=$("$unpacked/usr/bin/abrivo-cli" --sample 3)
  [ "$(/usr/bin/abrivo-cli --sample 3)" = "$expected" ] || fail "the installed abrivo-cli does not summarise"
  # Imported by root, which writes bytecode beside the module.
  said=$(cd / && env -u PYTHONDONTWRITEBYTECODE -u PYTHONPATH /usr/bin/python3 -c '
import abrivo
print(abrivo.__file__)') || fail "the installed module does not import"
  [ "$said" = "/$site/abrivo/__init__.py" ] || fail "the installed module is $said"
  dpkg -r "${packages[@]}" >/dev/null 2>"$work/remove.log" || fail "dpkg -r failed: $(cat "$work/remove.log")"
  ! grep -q 'warning' "$work/remove.log" || fail "dpkg -r: $(cat "$work/remove.log")"
  left=$(dpkg-query -W -f='${db:Status-Abbrev}${Package}\n' "${packages[@]}" 2>/dev/null |
    grep -v '^un' || true)
  [ -z "$left" ] || fail "after dpkg -r:" $left
  dpkg -P "${packages[@]}" >/dev/null 2>&1 || true
  for path in /usr/bin/abrivo /usr/lib/libabrivo.so.2 /usr/lib/python3/dist-packages/abrivo /usr/share/doc/abrivo; do
    [ ! -e "$path" ] || fail "$path is left after removal"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "Package checks passed: $(basename "$deb"), $(basename "$libdeb"), $(basename "$devdeb"), $(basename "$pydeb")"
