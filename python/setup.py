"""Builds the extension over liblumetra, which it finds in this order:

1. LUMETRA_BUILD_DIR: a CMake build folder of this checkout (e.g. build/default); the library
   is copied into the package.
2. An installed liblumetra-dev, through pkg-config.
3. Otherwise the library is built here with CMake from this checkout and copied into the
   package.

A copied library is found beside the extension ($ORIGIN), so the package needs nothing else.
"""

import os
import shutil
import subprocess
from pathlib import Path

from pybind11.setup_helpers import Pybind11Extension, build_ext
from setuptools import setup

HERE = Path(__file__).resolve().parent
CHECKOUT = HERE.parent
SONAME = "liblumetra.so.1"


def pkg_config(*args):
    try:
        out = subprocess.run(["pkg-config", *args, "lumetra"], check=True,
                             capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    return out.split()


class BuildExt(build_ext):
    def build_extensions(self):
        ext = self.extensions[0]
        lib_dir = self.library_dir()
        if lib_dir is None:
            ext.extra_compile_args += pkg_config("--cflags") or []
            ext.extra_link_args += pkg_config("--libs") or []
        else:
            ext.include_dirs.append(str(CHECKOUT / "include"))
            ext.library_dirs.append(str(lib_dir))
            ext.libraries.append("lumetra")
            ext.runtime_library_dirs.append("$ORIGIN")
            target = Path(self.get_ext_fullpath(ext.name)).parent
            target.mkdir(parents=True, exist_ok=True)
            shutil.copy2(lib_dir / SONAME, target / SONAME)
        super().build_extensions()

    def library_dir(self):
        """The folder of a liblumetra to copy, or None to use the installed one."""
        given = os.environ.get("LUMETRA_BUILD_DIR")
        if given:
            return Path(given).resolve() / "src" / "lib"
        if pkg_config("--exists") is not None:
            return None
        build = Path(self.build_temp).resolve() / "liblumetra"
        subprocess.run(["cmake", "-S", str(CHECKOUT), "-B", str(build), "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DLC_BUILD_GUI=OFF",
                        "-DLC_BUILD_TESTS=OFF", "-DLC_LIBS=platform;rtf"], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "lumetra"], check=True)
        return build / "src" / "lib"


setup(
    ext_modules=[Pybind11Extension("lumetra._lumetra", ["lumetra/_lumetra.cpp"],
                                   cxx_std=20)],
    cmdclass={"build_ext": BuildExt},
)
