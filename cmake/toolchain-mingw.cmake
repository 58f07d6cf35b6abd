# Cross toolchain for Windows with mingw-w64's posix-thread g++ (std::thread, std::mutex work).
# LUMIVO_ARCH selects the target: i686 (the shipping 32-bit build) or x86_64.
if(NOT LUMIVO_ARCH)
  set(LUMIVO_ARCH "$ENV{LUMIVO_ARCH}")
endif()
if(NOT LUMIVO_ARCH)
  set(LUMIVO_ARCH i686)
endif()
set(LUMIVO_ARCH "${LUMIVO_ARCH}" CACHE STRING "Windows target architecture: i686 or x86_64")
# try_compile projects re-read this file; hand the choice on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LUMIVO_ARCH)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${LUMIVO_ARCH})
set(LUMIVO_TRIPLET ${LUMIVO_ARCH}-w64-mingw32)

set(CMAKE_C_COMPILER   ${LUMIVO_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMIVO_TRIPLET}-g++-posix)
# Our wrapper of the triplet's windres fails on a resource defined twice.
set(CMAKE_RC_COMPILER  ${CMAKE_CURRENT_LIST_DIR}/${LUMIVO_TRIPLET}-strict-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LUMIVO_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One floating-point model on both targets: SSE2 arithmetic, each value rounded to its own type.
# The 32-bit default, x87 with 80-bit registers, rounds wherever the compiler happens to spill, so
# zoom steps, angles, margins and pixels would differ from the 64-bit build's. Every processor that
# runs the Windows versions we support has SSE2. (mingw realigns the stack where SSE needs it,
# as Windows calls back with 4-byte alignment.)
# cmake/Lumivo.cmake adds these to every compile, so that a build folder configured before they
# were set takes them too (the flags' cache entries are made once, at the first configure).
if(LUMIVO_ARCH STREQUAL "i686")
  set(LUMIVO_ARCH_COMPILE_OPTIONS -msse2 -mfpmath=sse)
else()
  set(LUMIVO_ARCH_COMPILE_OPTIONS "")
endif()
