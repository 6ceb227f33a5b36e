# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening a distribution builds with (Debian's dpkg-buildflags, Fedora's redhat-rpm-config),
# for every build: stack protection, fortified library calls, a read-only GOT bound at start.
# What the build's own flags or the compiler's defaults already choose is left to them, so a
# packager's CXXFLAGS and LDFLAGS are never overridden or doubled.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

string(TOUPPER "${CMAKE_BUILD_TYPE}" terramold_config)
set(terramold_given_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${terramold_config}}")
set(terramold_given_link_flags "${CMAKE_EXE_LINKER_FLAGS} $ENV{LDFLAGS}")

# _FORTIFY_SOURCE needs the optimiser, and some compilers define it themselves.
if(NOT terramold_given_flags MATCHES "_FORTIFY_SOURCE")
  set(CMAKE_REQUIRED_FLAGS -O2)
  check_cxx_source_compiles("#ifdef _FORTIFY_SOURCE\n#error defined\n#endif\nint main() {}"
                            TERRAMOLD_FORTIFY_NOT_PREDEFINED)
  unset(CMAKE_REQUIRED_FLAGS)
  if(TERRAMOLD_FORTIFY_NOT_PREDEFINED)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
endif()

if(NOT terramold_given_flags MATCHES "-f(no-)?stack-protector")
  check_cxx_compiler_flag(-fstack-protector-strong TERRAMOLD_HAS_STACK_PROTECTOR_STRONG)
  if(TERRAMOLD_HAS_STACK_PROTECTOR_STRONG)
    add_compile_options(-fstack-protector-strong)
  endif()
endif()
# Windows probes every stack page itself (and GCC for mingw-w64 fails on the flag's unwind
# tables).
if(NOT WIN32 AND NOT terramold_given_flags MATCHES "-f(no-)?stack-clash-protection")
  check_cxx_compiler_flag(-fstack-clash-protection TERRAMOLD_HAS_STACK_CLASH_PROTECTION)
  if(TERRAMOLD_HAS_STACK_CLASH_PROTECTION)
    add_compile_options(-fstack-clash-protection)
  endif()
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86" AND NOT terramold_given_flags MATCHES "-fcf-protection")
  check_cxx_compiler_flag(-fcf-protection TERRAMOLD_HAS_CF_PROTECTION)
  if(TERRAMOLD_HAS_CF_PROTECTION)
    add_compile_options(-fcf-protection)
  endif()
endif()

# mingw-w64 keeps both in a library of their own (libssp), which the driver links only when the
# link line asks for the stack protector too.
if(MINGW AND (TERRAMOLD_HAS_STACK_PROTECTOR_STRONG OR TERRAMOLD_FORTIFY_NOT_PREDEFINED))
  add_link_options(-fstack-protector-strong)
endif()

if(NOT WIN32)
  foreach(option relro now)
    if(NOT terramold_given_link_flags MATCHES "-z,?${option}")
      string(TOUPPER ${option} name)
      check_linker_flag(CXX "LINKER:-z,${option}" TERRAMOLD_HAS_Z_${name})
      if(TERRAMOLD_HAS_Z_${name})
        add_link_options(LINKER:-z,${option})
      endif()
    endif()
  endforeach()
endif()
