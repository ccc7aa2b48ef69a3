# Sourced by the build scripts. A new build folder uses Ninja when it is installed
# (CMAKE_GENERATOR names the generator of a new folder only: an existing one keeps its own), and
# the compilers run through ccache when it is installed; CMAKE_DEFAULTS holds the options for it.
if [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
  export CMAKE_GENERATOR=Ninja
fi
_launcher=""
command -v ccache >/dev/null && _launcher=ccache
CMAKE_DEFAULTS=(-DCMAKE_C_COMPILER_LAUNCHER="$_launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$_launcher")
unset _launcher
