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

# The pictures and maps, which are the same on every machine, go where such files go
# (share/terramold), and the game folder beside the programs links to them, so that the editor
# finds them in the layout of a game folder. On Windows they are simply beside the programs.
if(WIN32)
  set(TERRAMOLD_INSTALL_DATA ${TERRAMOLD_INSTALL_GAME})
else()
  set(TERRAMOLD_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/terramold)
endif()

install(TARGETS terramold terramold-cli terramold-cli-render RUNTIME DESTINATION ${TERRAMOLD_INSTALL_PROGRAM})
# The generated copy: maps saved into build/game/Maps while trying the editor stay behind.
install(DIRECTORY ${TERRAMOLD_GENERATED_GAME_DIR}/Terramold/GFX
        DESTINATION ${TERRAMOLD_INSTALL_DATA}/Terramold)
foreach(folder Maps Textures Scenery-gfx)
  install(DIRECTORY ${TERRAMOLD_GENERATED_GAME_DIR}/${folder} DESTINATION ${TERRAMOLD_INSTALL_DATA})
endforeach()

if(WIN32)
  # The zip's top folder: the game folder with the programs inside, a readme for Windows users,
  # Terramold's licence and those of everything linked into the programs.
  if(DEFINED TERRAMOLD_QT_PREFIX AND EXISTS ${TERRAMOLD_QT_PREFIX}/LICENSES/qt-source-version.txt)
    file(STRINGS ${TERRAMOLD_QT_PREFIX}/LICENSES/qt-source-version.txt TERRAMOLD_QT_VERSION)
    install(DIRECTORY ${TERRAMOLD_QT_PREFIX}/LICENSES/ DESTINATION LICENSES/Qt
            PATTERN qt-source-version.txt EXCLUDE)
  else()
    set(TERRAMOLD_QT_VERSION ${Qt6_VERSION})
  endif()
  set(TERRAMOLD_ZLIB_VERSION ${ZLIB_VERSION_STRING})
  foreach(text README THIRD-PARTY)
    configure_file(${PROJECT_SOURCE_DIR}/desktop/windows/${text}.txt.in
                   ${CMAKE_BINARY_DIR}/windows/${text}.txt @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${CMAKE_BINARY_DIR}/windows/${text}.txt DESTINATION .)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/COPYING DESTINATION . RENAME COPYING.txt)
  install(FILES ${PROJECT_SOURCE_DIR}/THIRD-PARTY-LICENSES.txt DESTINATION .)
  # Debian's copyright files of the Windows libraries the toolchain links in.
  foreach(pair "libz-mingw-w64;zlib" "mingw-w64-common;mingw-w64" "gcc-mingw-w64-base;gcc-runtime")
    list(GET pair 0 package)
    list(GET pair 1 name)
    if(EXISTS /usr/share/doc/${package}/copyright)
      install(FILES /usr/share/doc/${package}/copyright DESTINATION LICENSES
              RENAME ${name}-copyright.txt)
    endif()
  endforeach()
endif()

if(NOT WIN32)
  # The mark of an installed program: it writes its settings and files into the user's own
  # folders, never beside itself or into the demo game, whoever runs it.
  file(WRITE ${CMAKE_BINARY_DIR}/install-marker/INSTALLED
       "Terramold ${PROJECT_VERSION}, installed: its settings and files are kept in the user's own\n"
       "folders (~/.config/terramold, ~/.local/share/terramold), never here.\n")
  install(FILES ${CMAKE_BINARY_DIR}/install-marker/INSTALLED DESTINATION ${TERRAMOLD_INSTALL_PROGRAM})
  install(DIRECTORY ${TERRAMOLD_APP_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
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
  # Completion of terramold-cli's commands, options and map files, where bash and zsh look.
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/completions/terramold-cli.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME terramold-cli)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/completions/_terramold-cli
          DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
  # File managers know the map files by this package, and the entry below opens them.
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/terramold-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME terramold.xml)
  # The commands on the PATH, the desktop entry and the thumbnailer name the program by the path
  # it is installed at, known only at install time (--prefix, DESTDIR): made then, with the game
  # folder's links to the data, and installed so that the install manifest lists them. The desktop's caches (update-mime-database and the
  # like) are not made here: a package's triggers make them, or "Relate pmk" for one user.
  file(RELATIVE_PATH TERRAMOLD_BIN_TO_PROGRAM /${CMAKE_INSTALL_BINDIR} /${TERRAMOLD_INSTALL_PROGRAM})
  install(CODE "
    set(TERRAMOLD_STAGING \"${CMAKE_BINARY_DIR}/install-staging\")
    set(TERRAMOLD_SOURCE_DESKTOP \"${PROJECT_SOURCE_DIR}/desktop\")
    set(TERRAMOLD_INSTALL_PROGRAM \"${TERRAMOLD_INSTALL_PROGRAM}\")
    set(TERRAMOLD_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(TERRAMOLD_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    set(TERRAMOLD_BIN_TO_PROGRAM \"${TERRAMOLD_BIN_TO_PROGRAM}\")
    set(TERRAMOLD_INSTALL_GAME \"${TERRAMOLD_INSTALL_GAME}\")
    set(TERRAMOLD_INSTALL_DATA \"${TERRAMOLD_INSTALL_DATA}\")
  ")
  install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallEntries.cmake)
endif()
