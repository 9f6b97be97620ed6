# Cross-building for 64-bit Windows with Debian's MinGW-w64, posix thread model (std::thread,
# std::jthread and std::stop_token need it). Tests run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(LC_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LC_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LC_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LC_MINGW_TRIPLE}-windres)
# Libraries built for Windows by scripts/build-windows-deps.sh, and MinGW's own.
set(LC_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps" CACHE PATH
  "Prefix of PCRE2 and GoogleTest built for Windows")
get_filename_component(LC_WINDOWS_DEPS "${LC_WINDOWS_DEPS}" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/${LC_MINGW_TRIPLE} ${LC_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Wine's prefix lives in the build folder: a fresh machine makes it on the first run (about
# 9 s), nothing outside the checkout is touched, and Wine's own chatter stays off.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all "WINEPREFIX=${CMAKE_CURRENT_LIST_DIR}/../build/wine-prefix" wine)
# One program file each, running from a folder with no DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The C runtime's reentrant time conversions under their POSIX names (gmtime_r, localtime_r).
set(CMAKE_C_FLAGS_INIT "-D_POSIX_THREAD_SAFE_FUNCTIONS=200112L")
set(CMAKE_CXX_FLAGS_INIT "-D_POSIX_THREAD_SAFE_FUNCTIONS=200112L")
