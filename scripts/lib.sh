# Shared by the scripts: where things are, and which Windows architecture this machine can run.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sudo_() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# The shipping build is 32-bit. Some kernels (virtual machines without a 32-bit compatibility
# mode) cannot run 32-bit code at all, and so neither 32-bit Wine; there we build and test the
# same sources as 64-bit Windows programs. The probe is a 96-byte 32-bit Linux program, written
# out here byte by byte (no assembler needed before setup), that exits with 7 through the 32-bit
# system call; it runs from the checkout, as /tmp may forbid running programs.
can_run_32bit() {
  if [ -z "${lumivo_can_run_32bit:-}" ]; then
    local probe; probe=$(mktemp "$top/.probe32.XXXXXX" 2>/dev/null || mktemp)
    printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08%s' \
      '\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00' >"$probe"
    printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00' >>"$probe"
    printf '\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\xbb\x07\x00\x00\x00\xcd\x80' >>"$probe"
    chmod +x "$probe"
    lumivo_can_run_32bit=no
    ("$probe") >/dev/null 2>&1 && true; [ $? = 7 ] && lumivo_can_run_32bit=yes
    rm -f "$probe"
  fi
  [ "$lumivo_can_run_32bit" = yes ]
}

# What this machine runs itself: the architecture of the default build folder, build/.
native_arch() { if can_run_32bit; then echo i686; else echo x86_64; fi; }

# The architecture built and tested: LUMIVO_ARCH, else the machine's own.
lumivo_arch() { echo "${LUMIVO_ARCH:-$(native_arch)}"; }

# build/ always holds the machine's own architecture; another one asked for (LUMIVO_ARCH) is
# built beside it, in build-ARCH, as the other architecture's compile check of a full test run is.
if [ -n "${LUMIVO_BUILD:-}" ]; then
  build=$LUMIVO_BUILD
elif [ -n "${LUMIVO_ARCH:-}" ] && [ "$LUMIVO_ARCH" != "$(native_arch)" ]; then
  build=$top/build-$LUMIVO_ARCH
else
  build=$top/build
fi

# The Wine that runs programs of the architecture (Debian's packages put both loaders there).
wine_loader_of() { if [ "$1" = i686 ]; then echo /usr/lib/wine/wine; else echo /usr/lib/wine/wine64; fi; }
wine_package_of() { if [ "$1" = i686 ]; then echo wine32:i386; else echo wine64; fi; }

# Stops with the name of each program that is missing, never with a bare exit code.
need_programs() {
  local missing=() p
  for p in "$@"; do command -v "$p" >/dev/null 2>&1 || [ -x "$p" ] || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "${0##*/}: missing: ${missing[*]}" >&2
  exit 127
}

# The path as a Windows program under Wine sees it (drive Z: is the Unix root).
winepath_of() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

# Runs that use the build folder's Wine prefix and display take turns: a run that ends stops the
# prefix's Wine server and its display, which would pull them from under another run. The turn is
# the script's own: what it starts runs with the lock's descriptor closed (8>&-), so that nothing
# left behind by a run (a server, a helper a program started) keeps every later run waiting.
take_turn() {
  mkdir -p "$build"
  exec 8>"$build/.run.lock"
  if ! flock -n 8; then
    echo "waiting for another run in $build to finish..." >&2
    lock_holders "$build/.run.lock" >&2
    flock 8
  fi
}

# The processes other than this script that hold the lock file open, a line each (when fuser is
# there to tell).
lock_holders() {
  local pid
  command -v fuser >/dev/null 2>&1 || return 0
  for pid in $(exec fuser "$1" 2>/dev/null 8>&-); do
    [ "$pid" = $$ ] || echo "  held by $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
}
