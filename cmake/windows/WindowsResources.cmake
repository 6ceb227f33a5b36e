# SPDX-License-Identifier: GPL-3.0-or-later
# What a Windows executable carries besides its code: the application's icon, a version resource
# that Explorer shows in the file's properties, and a manifest. The icon is drawn by the art
# generator (see art/), run through the emulator when cross-compiling.
enable_language(RC)
set(TERRAMOLD_WINDOWS_ICON ${CMAKE_BINARY_DIR}/windows/terramold.ico)
set(TERRAMOLD_WINDOWS_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/terramold.manifest)

function(terramold_windows_resources target description)
  set(TERRAMOLD_RC_NAME ${target})
  set(TERRAMOLD_RC_FILE ${target}.exe)
  set(TERRAMOLD_RC_DESCRIPTION ${description})
  set(rc ${CMAKE_BINARY_DIR}/windows/${target}.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/resources.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES
    OBJECT_DEPENDS "${TERRAMOLD_WINDOWS_ICON};${TERRAMOLD_WINDOWS_MANIFEST}")
  add_dependencies(${target} terramold-windows-icon)
endfunction()
