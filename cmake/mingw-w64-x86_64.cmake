# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (posix threads).
#
# Libraries and headers come only from the prefix that windows/build-third-party
# fills; pass it as -DMORROWGATE_WINDOWS_PREFIX=... or leave it out to ask the
# script for it (the script then only prints the path, it builds nothing).
#   windows/build-third-party
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MORROWGATE_WINDOWS_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MORROWGATE_WINDOWS_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MORROWGATE_WINDOWS_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MORROWGATE_WINDOWS_TRIPLET}-windres)
set(CMAKE_AR ${MORROWGATE_WINDOWS_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${MORROWGATE_WINDOWS_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT MORROWGATE_WINDOWS_PREFIX AND DEFINED ENV{MORROWGATE_WINDOWS_PREFIX})
  set(MORROWGATE_WINDOWS_PREFIX "$ENV{MORROWGATE_WINDOWS_PREFIX}")
endif()
if(NOT MORROWGATE_WINDOWS_PREFIX)
  execute_process(
    COMMAND "${CMAKE_CURRENT_LIST_DIR}/../windows/build-third-party" --print-prefix
    OUTPUT_VARIABLE MORROWGATE_WINDOWS_PREFIX
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE prefix_result)
  if(NOT prefix_result EQUAL 0)
    message(FATAL_ERROR "windows/build-third-party --print-prefix failed")
  endif()
endif()
if(NOT EXISTS "${MORROWGATE_WINDOWS_PREFIX}/lib/pkgconfig")
  message(FATAL_ERROR
    "No Windows libraries in '${MORROWGATE_WINDOWS_PREFIX}': "
    "run windows/build-third-party first")
endif()
set(MORROWGATE_WINDOWS_PREFIX "${MORROWGATE_WINDOWS_PREFIX}"
    CACHE PATH "Prefix holding the cross-built Windows libraries")
# try_compile projects read this file again and need the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MORROWGATE_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH "${MORROWGATE_WINDOWS_PREFIX}" /usr/${MORROWGATE_WINDOWS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must see the Windows .pc files and never the machine's own.
set(PKG_CONFIG_EXECUTABLE pkg-config CACHE FILEPATH "")
set(ENV{PKG_CONFIG_LIBDIR}
    "${MORROWGATE_WINDOWS_PREFIX}/lib/pkgconfig:${MORROWGATE_WINDOWS_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Lets tests run the .exe files through Wine (off while building the libraries,
# whose configure checks must not start Wine).
option(MORROWGATE_WINDOWS_EMULATOR "Run cross-built programs through Wine" ON)
if(MORROWGATE_WINDOWS_EMULATOR)
  find_program(MORROWGATE_WINE NAMES wine64 wine PATHS /usr/lib/wine)
  if(MORROWGATE_WINE)
    # Through windows/wine-run: the project's Wine prefix, and the DLLs found
    # in the libraries' prefix.
    set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../windows/wine-run"
        "${MORROWGATE_WINDOWS_PREFIX}/bin")
  endif()
endif()
