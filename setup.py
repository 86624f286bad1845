"""The compiled part of the Python module, abrivo._abrivo, built with CMake.

pyproject.toml holds the package's metadata; this file adds the one step
setuptools cannot do itself: configure the project with only the module
switched on (no window, command line or tests), build the target
abrivo_python for the running interpreter and put the module where
setuptools collects the package. The version is the CMake project's.
"""

import os
import pathlib
import re
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"project\(\s*Abrivo\s+VERSION\s+([0-9.]+)", text)
    if not match:
        sys.exit("setup.py: no project(Abrivo VERSION ...) in CMakeLists.txt")
    return match.group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build_dir = pathlib.Path(self.build_temp).resolve() / "cmake"
        build_dir.mkdir(parents=True, exist_ok=True)
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build_dir),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DABRIVO_BUILD_APP=OFF", "-DABRIVO_BUILD_CLI=OFF", "-DABRIVO_BUILD_TESTS=OFF",
            "-DABRIVO_BUILD_PYTHON=ON",
            f"-DPython_EXECUTABLE={sys.executable}",
        ]
        if self._has("ninja"):
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build_dir), "--target", "abrivo_python",
                        "--parallel", str(os.cpu_count() or 1)], check=True)
        built = list((build_dir / "python" / "abrivo").glob("_abrivo*.so"))
        if len(built) != 1:
            sys.exit(f"setup.py: expected one built module, found {built}")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        self.copy_file(str(built[0]), str(target))

    @staticmethod
    def _has(program):
        return any(os.access(os.path.join(d, program), os.X_OK)
                   for d in os.environ.get("PATH", "").split(os.pathsep) if d)


setup(
    version=project_version(),
    ext_modules=[Extension("abrivo._abrivo", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
