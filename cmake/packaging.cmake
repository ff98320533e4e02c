# Desktop integration and the Debian package (CPack DEB): the desktop entry, the icons, the
# AppStream metainfo, the manual pages, the shell completions and the package's own documents.
# The programs install themselves beside their targets; `scripts/package.sh` builds the .deb.
if(NOT UNIX OR APPLE)
  return()
endif()

set(VESK_PACKAGE_MAINTAINER "veskConfig developers <veskconfig@tavrelo.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(packaging_src ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)

# Manual pages, versioned and compressed the way Debian installs them.
set(man_pages "")
foreach(page veskConfig veskctl vesksim)
  configure_file(${packaging_src}/man/${page}.1.in ${packaging_out}/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${packaging_out}/man/${page}.1.gz
    COMMAND gzip -9nc ${packaging_out}/man/${page}.1 > ${packaging_out}/man/${page}.1.gz
    DEPENDS ${packaging_out}/man/${page}.1
    COMMENT "Compressing ${page}.1")
  list(APPEND man_pages ${packaging_out}/man/${page}.1.gz)
endforeach()

# The package's changelog: one entry for this version, dated by its release.
execute_process(COMMAND date -u -R -d "${VESK_RELEASE_DATE} 00:00:00"
  OUTPUT_VARIABLE VESK_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${packaging_src}/debian/changelog.in ${packaging_out}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${packaging_out}/doc/changelog.gz
  COMMAND gzip -9nc ${packaging_out}/doc/changelog > ${packaging_out}/doc/changelog.gz
  DEPENDS ${packaging_out}/doc/changelog
  COMMENT "Compressing the changelog")
add_custom_target(vesk_package_docs ALL DEPENDS ${man_pages} ${packaging_out}/doc/changelog.gz)

install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_out}/doc/changelog.gz ${packaging_src}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/veskconfig)
install(FILES ${packaging_src}/completion/veskctl.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME veskctl)
install(FILES ${packaging_src}/completion/_veskctl DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

if(TARGET veskConfig)
  configure_file(${packaging_src}/desktop/veskconfig.desktop.in
                 ${packaging_out}/desktop/${VESK_APP_ID}.desktop @ONLY)
  configure_file(${packaging_src}/desktop/veskconfig.metainfo.xml.in
                 ${packaging_out}/desktop/${VESK_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${packaging_out}/desktop/${VESK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging_out}/desktop/${VESK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The icon files, painted from the program's own drawing of its icon.
  add_executable(vesk_icon_export ${packaging_src}/icon_export.cpp
    ${PROJECT_SOURCE_DIR}/src/resources/app_icon.cpp
    ${PROJECT_SOURCE_DIR}/src/resources/app_icon_shapes.cpp
    ${PROJECT_SOURCE_DIR}/src/resources/app_icon_svg.cpp)
  target_include_directories(vesk_icon_export PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(vesk_icon_export PRIVATE Qt6::Gui)
  add_custom_command(OUTPUT ${packaging_out}/icons/hicolor/scalable/apps/${VESK_APP_ID}.svg
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${packaging_out}/icons
    COMMAND vesk_icon_export ${packaging_out}/icons ${VESK_APP_ID}
    DEPENDS vesk_icon_export
    COMMENT "Painting the icon files")
  add_custom_target(vesk_icons ALL DEPENDS ${packaging_out}/icons/hicolor/scalable/apps/${VESK_APP_ID}.svg)
  install(DIRECTORY ${packaging_out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veskconfig)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tavrelo")
set(CPACK_PACKAGE_CONTACT "${VESK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for mesh radio modems")
set(CPACK_PACKAGE_DESCRIPTION
  "veskConfig reads and configures the radio modems of a mesh network (one
coordinator, many routers, sixteen channels) connected over a serial line:
identity, PAN ID, channels, the modem's interface settings, the network
state, the coordinator's router table, the bridge mode and the modem's
events. Its windows are in Russian.
.
The package also holds veskctl, the same modem operations from the command
line, and vesksim, a virtual modem on a pseudo-terminal for trying the tools
without hardware.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs and edit-field menus in Russian: Qt's catalogue qtbase_ru.qm.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_SET_DESTDIR OFF)
include(CPack)

# Everything the package holds, for scripts/package.sh to build without the tests (which is why
# installing does not build everything first).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(vesk_package_contents)
add_dependencies(vesk_package_contents veskctl vesksim vesk_package_docs)
if(TARGET veskConfig)
  add_dependencies(vesk_package_contents veskConfig vesk_icons)
endif()
