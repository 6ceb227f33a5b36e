# SPDX-License-Identifier: GPL-3.0-or-later
# GoogleTest: the system's, or, when cross-compiling (where the system's is built for the wrong
# system), compiled here from the sources Debian's googletest package installs.
if(TARGET GTest::gtest)
  return()
endif()
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  return()
endif()
set(TERRAMOLD_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
if(NOT EXISTS ${TERRAMOLD_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "Cross-compiled tests need GoogleTest's sources in "
          "${TERRAMOLD_GOOGLETEST_SOURCE} (Debian: apt-get install googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${TERRAMOLD_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
if(NOT TARGET GTest::gtest)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()
