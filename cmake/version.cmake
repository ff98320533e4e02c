# The program version, written once in project(VERSION): every program's --version, the
# window caption, the About box, the package, the man pages and the AppStream release take
# it from here. Targets that show it link vesk_version and include "vesk_version.h".
# The application's identity on the desktop: names the desktop entry, the AppStream metainfo
# and the icon, and the running program tells the desktop which entry is its own.
set(VESK_APP_ID "ru.tavrelo.veskconfig" CACHE STRING "Reverse-DNS identity of the desktop application")

configure_file(${CMAKE_CURRENT_LIST_DIR}/vesk_version.h.in ${PROJECT_BINARY_DIR}/generated/vesk_version.h @ONLY)
add_library(vesk_version INTERFACE)
target_include_directories(vesk_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
