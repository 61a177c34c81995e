# Sourced by the comparison scripts: the project folder, the build folder (KB_BUILD_DIR or
# build/) and the command-line program in it, built when it is missing.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KB_BUILD_DIR:-$root/build}"
cli="$build/bin/kestrelbox-cli"
[ -x "$cli" ] || cmake --build "$build" --target kestrelbox-cli
