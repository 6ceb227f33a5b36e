# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads), for the static Qt
# and for Terramold itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TERRAMOLD_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TERRAMOLD_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TERRAMOLD_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TERRAMOLD_MINGW_PREFIX}-windres)
# The static Qt for Windows (TERRAMOLD_QT_PREFIX) is searched beside the toolchain's own files.
set(CMAKE_FIND_ROOT_PATH /usr/${TERRAMOLD_MINGW_PREFIX} ${TERRAMOLD_QT_PREFIX})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TERRAMOLD_QT_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The C and C++ run-time and the thread library go inside each executable: the zip holds no DLL
# beyond Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Test programs run under wine.
find_program(TERRAMOLD_WINE NAMES wine wine64)
if(TERRAMOLD_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TERRAMOLD_WINE})
endif()
