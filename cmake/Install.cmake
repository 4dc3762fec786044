# cmake --install: the game and its tools in bin/, the content in share/quill/ (where the
# executables look for it, see cmake/BuildInfo.cmake), the desktop entry, icons, AppStream
# metadata and man pages; cpack -G DEB packs the same tree.
set(QUILL_INSTALLED_EXECUTABLES quill quill-play quill-check quill-explore quill-save quill-sheet-server)
install(TARGETS ${QUILL_INSTALLED_EXECUTABLES} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quill
        PATTERN "*.py" EXCLUDE)

set(QUILL_APP_ID org.quill.Quill)
install(FILES ${PROJECT_SOURCE_DIR}/dist/quill.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/dist/quill.metainfo.xml ${PROJECT_BINARY_DIR}/dist/${QUILL_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dist/${QUILL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
file(GLOB icon_folders RELATIVE ${PROJECT_SOURCE_DIR}/dist/icons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/dist/icons/*)
foreach(size ${icon_folders})
  install(FILES ${PROJECT_SOURCE_DIR}/dist/icons/${size}/quill.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

# Man pages from each executable's own --help and --version, so the two never drift.
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT QUILL_SANITIZE)
  set(quill_name "play the game")
  set(quill-play_name "play one level of the game")
  set(quill-check_name "check level scripts without playing them")
  set(quill-explore_name "play every path of a level's choices")
  set(quill-save_name "show, check and import the player's save")
  set(quill-sheet-server_name "serve sheets to a running game during development")
  set(pages)
  foreach(target ${QUILL_INSTALLED_EXECUTABLES})
    set(page ${PROJECT_BINARY_DIR}/man/${target}.1)
    add_custom_command(OUTPUT ${page}
                       COMMAND ${HELP2MAN} --no-info --no-discard-stderr --name=${${target}_name} --output=${page}
                               $<TARGET_FILE:${target}>
                       DEPENDS ${target} VERBATIM)
    list(APPEND pages ${page})
  endforeach()
  add_custom_target(man ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man not found: no man pages (scripts/install-deps installs it)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quill)
set(CPACK_PACKAGE_CONTACT "Quill developers <quill@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Not linked, so dpkg-shlibdeps cannot see them: the UI font, and quill-check's luacheck.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS lua-check)
include(CPack)
