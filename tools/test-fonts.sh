#!/usr/bin/env bash
# The window tests do not depend on the machine's fonts: runs them twice,
# once with a fontconfig configuration that holds only DejaVu (no CJK font,
# as on a fresh machine, so Chinese is drawn as missing glyphs) and once with
# the machine's own configuration, which has a CJK font installed here.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
abrivo_require_packages "${ABRIVO_BUILD_PACKAGES[@]}" libgtest-dev fontconfig fonts-dejavu-core \
  fonts-wqy-zenhei

cmake --preset debug >/dev/null
mapfile -t gui_targets < <(sed -n 's/^abrivo_add_gui_test(\([a-z_]*\) .*/\1/p' tests/gui/CMakeLists.txt)
cmake --build --preset debug --target "${gui_targets[@]}" gui_close_during_run abrivo abrivo-cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$work/cache</cachedir>
</fontconfig>
EOF

# Each configuration is what it claims to be: fontconfig lists fonts, and a
# Chinese one only in the machine's own configuration.
chinese_fonts() { fc-list :lang=zh family; }
[ -n "$(FONTCONFIG_FILE=$work/fonts.conf fc-list : family)" ] || { echo "FAIL: no font in $work/fonts.conf" >&2; exit 1; }
[ -z "$(FONTCONFIG_FILE=$work/fonts.conf chinese_fonts)" ] || { echo "FAIL: the font-less configuration has a CJK font" >&2; exit 1; }
[ -n "$(chinese_fonts)" ] || { echo "FAIL: the machine's configuration has no CJK font" >&2; exit 1; }

echo "Window tests without a CJK font:"
FONTCONFIG_FILE=$work/fonts.conf QT_QPA_PLATFORM=offscreen ctest --preset debug -R '^gui_' -j "$(nproc)"
echo "Window tests with the machine's fonts ($(chinese_fonts | head -n 1)):"
QT_QPA_PLATFORM=offscreen ctest --preset debug -R '^gui_' -j "$(nproc)"
