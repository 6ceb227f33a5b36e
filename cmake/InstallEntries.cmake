# SPDX-License-Identifier: GPL-3.0-or-later
# Run by `cmake --install` (Install.cmake sets the TERRAMOLD_ variables first): the commands on the
# PATH, the desktop entry and the thumbnailer, made for the prefix installed to and installed
# with file(INSTALL), which DESTDIR applies to and the install manifest records.
set(program "${CMAKE_INSTALL_PREFIX}/${TERRAMOLD_INSTALL_PROGRAM}/terramold")
set(cli "${CMAKE_INSTALL_PREFIX}/${TERRAMOLD_INSTALL_PROGRAM}/terramold-cli")

# A value of a desktop entry or a thumbnailer: the key file's own escapes.
function(terramold_key_value out path)
  string(REPLACE "\\" "\\\\" path "${path}")
  string(REPLACE "\n" "\\n" path "${path}")
  string(REPLACE "\t" "\\t" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()
# A program in an Exec line: double-quoted with \" \` \$ and \\ escaped inside the quotes, a
# percent sign doubled, then escaped once more as a value.
function(terramold_exec_word out path)
  string(REPLACE "\\" "\\\\" path "${path}")
  string(REPLACE "\"" "\\\"" path "${path}")
  string(REPLACE "`" "\\`" path "${path}")
  string(REPLACE "$" "\\$" path "${path}")
  string(REPLACE "%" "%%" path "${path}")
  terramold_key_value(path "\"${path}\"")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

terramold_exec_word(TERRAMOLD_ENTRY_PROGRAM "${program}")
terramold_key_value(TERRAMOLD_ENTRY_PROGRAM_PATH "${program}")
terramold_exec_word(TERRAMOLD_ENTRY_CLI "${cli}")
terramold_key_value(TERRAMOLD_ENTRY_CLI_PATH "${cli}")

set(staging "${TERRAMOLD_STAGING}")
file(REMOVE_RECURSE "${staging}")
file(MAKE_DIRECTORY "${staging}/bin")
configure_file("${TERRAMOLD_SOURCE_DESKTOP}/terramold.desktop.in" "${staging}/terramold.desktop" @ONLY)
configure_file("${TERRAMOLD_SOURCE_DESKTOP}/terramold.thumbnailer.in"
               "${staging}/terramold.thumbnailer" @ONLY)
foreach(name terramold terramold-cli)
  file(CREATE_LINK "${TERRAMOLD_BIN_TO_PROGRAM}/${name}" "${staging}/bin/${name}" SYMBOLIC)
endforeach()
# The game folder's Maps, Textures and Scenery-gfx and the program's GFX, as relative links.
file(MAKE_DIRECTORY "${staging}/game/Terramold")
foreach(folder Maps Textures Scenery-gfx Terramold/GFX)
  get_filename_component(at "/${TERRAMOLD_INSTALL_GAME}/${folder}" DIRECTORY)
  file(RELATIVE_PATH target "${at}" "/${TERRAMOLD_INSTALL_DATA}/${folder}")
  file(CREATE_LINK "${target}" "${staging}/game/${folder}" SYMBOLIC)
endforeach()

file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${TERRAMOLD_INSTALL_BINDIR}" TYPE PROGRAM
     FILES "${staging}/bin/terramold" "${staging}/bin/terramold-cli")
# A folder of an earlier install that laid the data out there may hold the user's own maps: it
# stays, and is used as before.
foreach(folder Maps Textures Scenery-gfx Terramold/GFX)
  set(at "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TERRAMOLD_INSTALL_GAME}/${folder}")
  get_filename_component(into "${CMAKE_INSTALL_PREFIX}/${TERRAMOLD_INSTALL_GAME}/${folder}" DIRECTORY)
  if(IS_DIRECTORY "${at}" AND NOT IS_SYMLINK "${at}")
    message(WARNING "Keeping ${at}, a folder of an earlier install; the new files are in "
                    "${CMAKE_INSTALL_PREFIX}/${TERRAMOLD_INSTALL_DATA}/${folder}")
  else()
    file(INSTALL DESTINATION "${into}" TYPE FILE FILES "${staging}/game/${folder}")
  endif()
endforeach()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${TERRAMOLD_INSTALL_DATADIR}/applications" TYPE FILE
     FILES "${staging}/terramold.desktop")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${TERRAMOLD_INSTALL_DATADIR}/thumbnailers" TYPE FILE
     FILES "${staging}/terramold.thumbnailer")
