# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install`: a working editor. The program folder is laid out as in a game folder (the
# executables with GFX beside them) and sits inside a small game folder of its own with the demo
# maps, textures and sceneries, so that an installed editor starts on something; --game-dir or
# the options' "Game folder:" points it at a real game. Commands on the PATH, a desktop entry and
# an icon for the application menu come with it.
include(GNUInstallDirs)

if(WIN32)
  set(TERRAMOLD_INSTALL_GAME .)
else()
  set(TERRAMOLD_INSTALL_GAME ${CMAKE_INSTALL_LIBDIR}/terramold)
endif()
set(TERRAMOLD_INSTALL_PROGRAM ${TERRAMOLD_INSTALL_GAME}/Terramold)

install(TARGETS terramold terramold-cli terramold-cli-render RUNTIME DESTINATION ${TERRAMOLD_INSTALL_PROGRAM})
# The generated copy: maps saved into build/game/Maps while trying the editor stay behind.
install(DIRECTORY ${TERRAMOLD_GENERATED_GAME_DIR}/Terramold/GFX
        DESTINATION ${TERRAMOLD_INSTALL_PROGRAM})
foreach(folder Maps Textures Scenery-gfx)
  install(DIRECTORY ${TERRAMOLD_GENERATED_GAME_DIR}/${folder} DESTINATION ${TERRAMOLD_INSTALL_GAME})
endforeach()

if(NOT WIN32)
  install(DIRECTORY ${TERRAMOLD_APP_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  # File managers know the map files by this package, and the entry below opens them.
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/terramold-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME terramold.xml)
  # The metainfo and the man pages carry the project's version and release date.
  set(TERRAMOLD_SCREENSHOT_URL "${PROJECT_HOMEPAGE_URL}/docs" CACHE STRING
      "Where the metainfo's screenshots (the files of docs/) are published")
  set(TERRAMOLD_DESKTOP_FILES ${CMAKE_BINARY_DIR}/desktop)
  foreach(file org.korvan.terramold.metainfo.xml terramold.1 terramold-cli.1)
    configure_file(${PROJECT_SOURCE_DIR}/desktop/${file}.in ${TERRAMOLD_DESKTOP_FILES}/${file} @ONLY)
  endforeach()
  install(FILES ${TERRAMOLD_DESKTOP_FILES}/org.korvan.terramold.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${TERRAMOLD_DESKTOP_FILES}/terramold.1 ${TERRAMOLD_DESKTOP_FILES}/terramold-cli.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  file(RELATIVE_PATH TERRAMOLD_BIN_TO_PROGRAM /${CMAKE_INSTALL_BINDIR} /${TERRAMOLD_INSTALL_PROGRAM})
  # At install time, so that --prefix and DESTDIR are the ones used.
  install(CODE "
    set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    file(MAKE_DIRECTORY \"\${root}/${CMAKE_INSTALL_BINDIR}\")
    foreach(program terramold terramold-cli)
      file(REMOVE \"\${root}/${CMAKE_INSTALL_BINDIR}/\${program}\")
      file(CREATE_LINK \"${TERRAMOLD_BIN_TO_PROGRAM}/\${program}\"
           \"\${root}/${CMAKE_INSTALL_BINDIR}/\${program}\" SYMBOLIC)
    endforeach()
    # The desktop entry starts the program by its full path, quoted by the entry's rules:
    # \\\" \\` \\$ and \\\\ escaped inside the quotes, every backslash doubled again for the value,
    # and a percent sign doubled.
    set(exec \"\${CMAKE_INSTALL_PREFIX}/${TERRAMOLD_INSTALL_PROGRAM}/terramold\")
    string(REPLACE \"\\\\\" \"\\\\\\\\\" exec \"\${exec}\")
    string(REPLACE \"\\\"\" \"\\\\\\\"\" exec \"\${exec}\")
    string(REPLACE \"`\" \"\\\\`\" exec \"\${exec}\")
    string(REPLACE \"\\$\" \"\\\\\\$\" exec \"\${exec}\")
    string(REPLACE \"\\\\\" \"\\\\\\\\\" exec \"\${exec}\")
    string(REPLACE \"%\" \"%%\" exec \"\${exec}\")
    set(entry \"\${root}/${CMAKE_INSTALL_DATADIR}/applications/terramold.desktop\")
    message(STATUS \"Installing: \${entry}\")
    file(WRITE \"\${entry}\" \"[Desktop Entry]
Type=Application
Name=Korvan Terramold
GenericName=Map editor
Comment=Edit the maps of Korvan
Exec=\\\"\${exec}\\\" %f
Icon=terramold
Terminal=false
Categories=Game;
MimeType=application/x-korvan-map;application/x-korvan-polymap;
\")
    # The desktop's databases, when this is the system they serve (not a staging DESTDIR).
    if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
      find_program(update_mime update-mime-database)
      if(update_mime)
        execute_process(COMMAND \"\${update_mime}\" \"\${root}/${CMAKE_INSTALL_DATADIR}/mime\")
      endif()
    endif()
  ")
endif()
