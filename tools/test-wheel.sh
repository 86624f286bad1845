#!/usr/bin/env bash
# The Python package as pip and build make it: from a clean copy of the
# sources, offline, with Debian's packages only.
#   1. python3 -m pip install --no-build-isolation . into a fresh venv:
#      the module imports from the venv, pip show names it, pip uninstall
#      removes it.
#   2. python3 -m build --no-isolation --wheel makes one wheel; installed
#      into another fresh venv, the Python tests (tests/python) run against
#      it. The venvs see the system's packages (--system-site-packages) for
#      pytest and Dask, never the build tree's module.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
abrivo_require_packages "${ABRIVO_BUILD_PACKAGES[@]}" libgtest-dev "${ABRIVO_PYTHON_PACKAGES[@]}" \
  python3-venv python3-pip python3-setuptools python3-wheel python3-build git

# abrivo-cli and the build tree, which the Python tests compare with and
# install from.
cmake --preset debug -DABRIVO_BUILD_PYTHON=ON >/dev/null
cmake --build --preset debug --target abrivo_python abrivo-cli

version=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files a clone has: those git tracks and new ones it does not ignore.
src=$work/src
mkdir "$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$src"
else
  tar --exclude=./build -cf - . | tar -xf - -C "$src"
fi

# Offline: pip may not look at any index, nor keep what it builds.
export PIP_NO_INDEX=1 PIP_NO_CACHE_DIR=1 PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_NO_INPUT=1
unset PYTHONPATH

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# module_file PYTHON: where PYTHON imports abrivo from, run outside the sources.
module_file() {
  (cd "$work" && "$1" -c 'import abrivo; print(abrivo.__file__)')
}

# --- 1. pip install . --------------------------------------------------------

venv=$work/pip-venv
/usr/bin/python3 -m venv --system-site-packages "$venv"
(cd "$src" && "$venv/bin/python" -m pip install -q --no-build-isolation .)
where=$(module_file "$venv/bin/python") || fail "pip install .: the module does not import"
[[ "$where" == "$venv"/lib/python3*/site-packages/abrivo/__init__.py ]] ||
  fail "pip install .: abrivo imports from $where"
shown=$("$venv/bin/python" -m pip show abrivo) || fail "pip show abrivo failed"
grep -qx "Name: abrivo" <<<"$shown" || fail "pip show: $shown"
grep -qx "Version: $version" <<<"$shown" || fail "pip show: not version $version: $shown"
"$venv/bin/python" -m pip uninstall -q -y abrivo || fail "pip uninstall abrivo failed"
! module_file "$venv/bin/python" >/dev/null 2>&1 || fail "abrivo still imports after pip uninstall"
left=$(find "$venv/lib" -path '*-packages/abrivo*')
[ -z "$left" ] || fail "pip uninstall left $left"

# --- 2. the wheel --------------------------------------------------------------

(cd "$src" && /usr/bin/python3 -m build --no-isolation --wheel --outdir "$work/dist" . >/dev/null)
wheels=("$work"/dist/*.whl)
[ ${#wheels[@]} -eq 1 ] && [[ "$(basename "${wheels[0]}")" == abrivo-"$version"-cp3*-linux_*.whl ]] ||
  { echo "FAIL: expected one abrivo-$version wheel, found:" "${wheels[@]##*/}" >&2; exit 1; }

venv=$work/wheel-venv
/usr/bin/python3 -m venv --system-site-packages "$venv"
"$venv/bin/python" -m pip install -q "${wheels[0]}"
where=$(module_file "$venv/bin/python") || fail "the wheel's module does not import"
[[ "$where" == "$venv"/lib/python3*/site-packages/abrivo/__init__.py ]] ||
  fail "wheel: abrivo imports from $where"
if [ "$failures" -ne 0 ]; then
  echo "$failures wheel check(s) failed" >&2
  exit 1
fi

echo "The Python tests against the wheel in $venv:"
export ABRIVO_CLI="$PWD/build/debug/cli/abrivo-cli"
export ABRIVO_BUILD_DIR="$PWD/build/debug"
"$venv/bin/python" -m pytest -q -p no:cacheprovider tests/python "$@"
