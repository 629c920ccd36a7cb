# What a release of the game holds, and the packages CPack makes of it:
#   Windows: honomikasa-<version>-win64.zip with honomikasa.exe, DATA.QPA,
#            a read-me for players and the fonts' licence, in one folder;
#   Linux:   a .deb and a .tar.gz with a launcher (bin/honomikasa) that
#            starts the program (lib/honomikasa/) in the folder of its
#            archive (share/honomikasa/), since the game reads DATA.QPA from
#            its working directory;
#   Web:     honomikasa-<version>-web.zip with the page's folder (the page,
#            the program's .js and .wasm, DATA.QPA), a read-me on putting
#            it on a web host and the fonts' licence, in one folder.
# The version is the project's, the one the title screen shows.
# `cpack --preset windows` / `native` / `web` (scripts/package) make them,
# into dist/.
if(NOT TARGET honomikasa)
  return()
endif()
# The cross build packs the archive its native build made (data/).
set(archive ${VEXLO_DATA_ARCHIVE})
if(NOT archive)
  set(archive ${VEXLO_HOST_DATA_ARCHIVE})
endif()
# The install step (and so CPack) builds only what the packages hold, which
# scripts/package builds first, not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(packaging ${VEXLO_ROOT}/packaging)
set(CPACK_PACKAGE_NAME honomikasa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vexlo")
set(CPACK_PACKAGE_CONTACT "Vexlo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: catch the falling balls of seven colours")
set(CPACK_STRIP_FILES ON)

if(EMSCRIPTEN)
  # The page's folder as any static web host serves it, made with the
  # program: scripts/web copies it to dist/web, the browser test plays it.
  set(site ${CMAKE_BINARY_DIR}/site)
  set(site_files ${site}/index.html ${site}/honomikasa.js ${site}/honomikasa.wasm ${site}/DATA.QPA)
  add_custom_command(
    OUTPUT ${site_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${CMAKE_COMMAND} -E copy ${packaging}/web/index.html $<TARGET_FILE:honomikasa>
            $<TARGET_FILE_DIR:honomikasa>/honomikasa.wasm ${archive} ${site}
    DEPENDS ${packaging}/web/index.html honomikasa ${archive}
    COMMENT "The page's folder: ${site}"
    VERBATIM)
  add_custom_target(honomikasa_site ALL DEPENDS ${site_files})
  set(VEXLO_SITE ${site})

  set(texts ${CMAKE_CURRENT_BINARY_DIR}/package-texts)
  configure_file(${packaging}/README-web.txt ${texts}/README.txt @ONLY)
  install(FILES ${site_files} ${texts}/README.txt DESTINATION .)
  install(FILES ${VEXLO_ROOT}/data/LICENSE-fonts DESTINATION . RENAME LICENSE-fonts.txt)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME honomikasa-${PROJECT_VERSION}-web)
elseif(WIN32)
  install(TARGETS honomikasa RUNTIME DESTINATION .)
  install(FILES ${archive} DESTINATION .)
  # Texts for Notepad: Windows line ends.
  set(texts ${CMAKE_CURRENT_BINARY_DIR}/package-texts)
  configure_file(${packaging}/README-windows.txt ${texts}/README.txt @ONLY NEWLINE_STYLE WIN32)
  configure_file(${VEXLO_ROOT}/data/LICENSE-fonts ${texts}/LICENSE-fonts.txt @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${texts}/README.txt ${texts}/LICENSE-fonts.txt DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME honomikasa-${PROJECT_VERSION}-win64)
else()
  install(PROGRAMS ${packaging}/honomikasa.sh DESTINATION bin RENAME honomikasa)
  install(TARGETS honomikasa RUNTIME DESTINATION lib/honomikasa)
  install(FILES ${archive} DESTINATION share/honomikasa)
  install(FILES ${packaging}/honomikasa.desktop DESTINATION share/applications)
  install(FILES ${VEXLO_ROOT}/data/LICENSE-fonts DESTINATION share/doc/honomikasa RENAME copyright)

  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_PACKAGE_FILE_NAME honomikasa-${PROJECT_VERSION}-linux-x86_64)
  # The .deb installs under /usr; the .tar.gz unpacks into one folder,
  # wherever the player puts it (both are CPack's defaults).
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  # The summary above is the description's first line.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Honomikasa: move with the arrow keys and catch the balls of seven
colours that fall from the top of the screen. Start it with the command honomikasa.")
  # The libraries it links (SDL2, libpng, libjpeg, zlib) as found by
  # dpkg-shlibdeps; the start-up question is drawn with the X server's core
  # fonts.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xfonts-base)
endif()

include(CPack)
