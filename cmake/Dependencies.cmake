# Libraries from Debian's packages. A native build finds them as installed packages; a
# cross build for Windows takes the header-only ones (CLI11, nlohmann-json, fmt) from the build
# machine's headers through a folder of their own, so that the cross compiler never sees the
# Linux C headers beside them in /usr/include, and builds GoogleTest from Debian's sources.
set(VESK_HOST_INCLUDE_DIR /usr/include CACHE PATH "Where the build machine keeps the CLI11 and nlohmann-json headers")
set(VESK_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for a cross build")

# An INTERFACE target `target` whose include folder holds only `subfolder` of the build
# machine's headers (a link to it), in the build tree.
function(vesk_host_header_library target subfolder)
  if(TARGET ${target})
    return()
  endif()
  set(source "${VESK_HOST_INCLUDE_DIR}/${subfolder}")
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "${target}: ${source} is missing (install its Debian package)")
  endif()
  set(folder "${CMAKE_BINARY_DIR}/host-headers/${target}")
  string(REPLACE "::" "_" folder "${folder}")
  file(MAKE_DIRECTORY "${folder}")
  file(CREATE_LINK "${source}" "${folder}/${subfolder}" SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${folder}")
endfunction()

if(CMAKE_CROSSCOMPILING)
  vesk_host_header_library(CLI11::CLI11 CLI)
  vesk_host_header_library(nlohmann_json::nlohmann_json nlohmann)
  vesk_host_header_library(fmt::fmt-header-only fmt)
  set_target_properties(fmt::fmt-header-only PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
else()
  find_package(nlohmann_json REQUIRED)
  find_package(CLI11 REQUIRED)
  # Text formatting, header-only: nothing to ship beside the programs.
  find_package(fmt REQUIRED)
endif()

# GoogleTest: only the tests need it.
macro(vesk_find_googletest)
  if(CMAKE_CROSSCOMPILING)
    if(NOT EXISTS "${VESK_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
      message(FATAL_ERROR "GoogleTest sources missing at ${VESK_GOOGLETEST_SOURCE_DIR} (Debian package googletest)")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    add_subdirectory("${VESK_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
    foreach(lib gtest gtest_main gmock gmock_main)
      if(NOT TARGET GTest::${lib})
        add_library(GTest::${lib} ALIAS ${lib})
      endif()
    endforeach()
  else()
    find_package(GTest REQUIRED)
  endif()
endmacro()
