# What the Debian package installs beside the programs (which install themselves beside their
# targets): the desktop entry, the icons, the AppStream metainfo, the manual pages, the shell
# completions and veskctl's JSON contract. The package itself is built from debian/ with
# dpkg-buildpackage (`scripts/package.sh`), which also installs the changelog and the copyright.
if(NOT UNIX OR APPLE)
  return()
endif()

# The Debian package's version and date are those of the release: the top entry of
# debian/changelog must name project(VERSION) and VESK_RELEASE_DATE.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog changelog_top LIMIT_COUNT 1)
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
execute_process(COMMAND date -u -R -d "${VESK_RELEASE_DATE} 00:00:00"
  OUTPUT_VARIABLE release_date_rfc2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
string(FIND "${changelog_top}" "veskconfig (${PROJECT_VERSION}) " version_at)
string(FIND "${changelog_trailer}" "  ${release_date_rfc2822}" date_at)
if(NOT version_at EQUAL 0 OR date_at EQUAL -1)
  message(FATAL_ERROR "debian/changelog: the top entry must be version ${PROJECT_VERSION} of "
    "${release_date_rfc2822}, as project(VERSION) and VESK_RELEASE_DATE say; it is:\n${changelog_top}\n${changelog_trailer}")
endif()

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

add_custom_target(vesk_package_docs ALL DEPENDS ${man_pages})

install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# veskctl's JSON contract and its schema, where veskctl(1) and `veskctl --help` name them.
install(FILES ${PROJECT_SOURCE_DIR}/docs/json.md ${PROJECT_SOURCE_DIR}/docs/veskctl.schema.json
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
