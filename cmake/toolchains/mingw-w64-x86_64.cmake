# Cross build for 64-bit Windows with Debian's MinGW-w64 GCC (posix thread model, so that
# std::thread and std::mutex work). The runtime (libgcc, libstdc++, winpthread) is linked in
# statically: veskctl.exe and the test programs need no DLL beside them. Programs built here
# run under Wine, in a Wine prefix of the build's own (VESK_WINEPREFIX).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VESK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VESK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VESK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VESK_MINGW_TRIPLE}-windres)

# Headers and libraries of the target only; programs (moc, uic) of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VESK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static: libgcc, libstdc++ and winpthread from their static archives (the Windows system
# DLLs and the Qt DLLs are still linked through their import libraries).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs and test discovery run under Wine, with a prefix kept in the build folder.
if(NOT DEFINED VESK_WINEPREFIX)
  set(VESK_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
endif()
set(VESK_WINEPREFIX "${VESK_WINEPREFIX}" CACHE PATH "Wine prefix in which the cross-built programs run")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${VESK_WINEPREFIX}")
