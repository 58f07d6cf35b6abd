# Shared by the scripts: where things are, and which Windows architecture this machine can run.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LUMIVO_BUILD:-$top/build}
# An architecture asked for (LUMIVO_ARCH) that the default folder does not hold is built beside
# it, in build-ARCH, as the 32-bit compile check of a 64-bit test run is.
if [ -z "${LUMIVO_BUILD:-}" ] && [ -n "${LUMIVO_ARCH:-}" ] && [ -f "$build/arch" ] &&
  [ "$(cat "$build/arch")" != "$LUMIVO_ARCH" ]; then
  build=$top/build-$LUMIVO_ARCH
fi

sudo_() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# The shipping build is 32-bit. Some kernels (virtual machines without a 32-bit compatibility
# mode) cannot run 32-bit code at all, and so neither 32-bit Wine; there we build and test the
# same sources as 64-bit Windows programs. LUMIVO_ARCH overrides the probe.
can_run_32bit() {
  local d; d=$(mktemp -d)
  printf '.globl _start\n_start:\n movl $1,%%eax\n movl $7,%%ebx\n int $0x80\n' >"$d/p.s"
  local rc=1
  if as --32 "$d/p.s" -o "$d/p.o" 2>/dev/null && ld -m elf_i386 "$d/p.o" -o "$d/p" 2>/dev/null; then
    "$d/p" 2>/dev/null; [ $? = 7 ] && rc=0
  fi
  rm -rf "$d"
  return $rc
}

lumivo_arch() {
  if [ -n "${LUMIVO_ARCH:-}" ]; then echo "$LUMIVO_ARCH"
  elif [ -f "$build/arch" ]; then cat "$build/arch"
  elif can_run_32bit; then echo i686
  else echo x86_64
  fi
}

# The Wine that runs programs of the architecture (Debian's packages put both loaders there).
wine_loader_of() { if [ "$1" = i686 ]; then echo /usr/lib/wine/wine; else echo /usr/lib/wine/wine64; fi; }
wine_package_of() { if [ "$1" = i686 ]; then echo wine32:i386; else echo wine64; fi; }

# Stops with the name of each program that is missing, never with a bare exit code.
need_programs() {
  local missing=() p
  for p in "$@"; do command -v "$p" >/dev/null 2>&1 || [ -x "$p" ] || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "${0##*/}: missing: ${missing[*]} (scripts/setup installs them)" >&2
  exit 127
}

# The path as a Windows program under Wine sees it (drive Z: is the Unix root).
winepath_of() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

# Runs that use the build folder's Wine prefix and display take turns: a run that ends stops the
# prefix's Wine server and its display, which would pull them from under another run.
take_turn() {
  mkdir -p "$build"
  exec 8>"$build/.run.lock"
  if ! flock -n 8; then
    echo "waiting for another run in $build to finish..." >&2
    flock 8
  fi
}
