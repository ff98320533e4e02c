# The Windows resources of a program: application manifest (UTF-8 code page, per-monitor DPI
# awareness), icon 128 and version information, compiled by windres into the executable.
set(VESK_WIN32_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/resources/win32)

function(vesk_add_windows_resources target description)
  set(VESK_RC_NAME ${target})
  set(VESK_RC_DESCRIPTION "${description}")
  set(VESK_RC_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  set(VESK_RC_ICON "${VESK_WIN32_RESOURCE_DIR}/app_icon.ico")
  configure_file(${VESK_WIN32_RESOURCE_DIR}/app.manifest.in ${VESK_RC_MANIFEST} @ONLY)
  configure_file(${VESK_WIN32_RESOURCE_DIR}/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS
    ${VESK_RC_MANIFEST} ${VESK_RC_ICON})
endfunction()
