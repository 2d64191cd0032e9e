# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
#
# Hardened code generation for every build of this tree: the program, the
# tests, the benchmark's yardstick and the Debian package are all compiled
# the same way, so that what is tested and measured is what ships.
#
# The flags are Debian's defaults as `dpkg-buildflags` gives them (stack
# protector, fortified libc calls, format checks, read-only relocations,
# PIE, and the file-prefix map that keeps build paths out of the binary),
# plus the two that newer Debian releases add by default and this compiler
# already supports: stack-clash protection and control-flow protection.
# DEB_BUILD_MAINT_OPTIONS and DEB_*FLAGS_APPEND in the environment when CMake
# configures are honoured, as in any Debian build; for instance
# DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow turns on immediate binding.
# Immediate binding is not among the defaults, and costs about a quarter of
# the start-up's instructions (every Qt symbol resolved before main()).
#
# Optimisation and debug information stay with CMAKE_BUILD_TYPE.
# Where dpkg-buildflags is missing, the same set is spelled out below.

option(KIVORA_HARDENING "Compile and link with Debian's default hardening flags" ON)

if(NOT KIVORA_HARDENING OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

find_program(DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags)
mark_as_advanced(DPKG_BUILDFLAGS_EXECUTABLE)

# Reads one of dpkg-buildflags' variables into a list; run from the source
# folder, so that the file-prefix map turns our paths into ".".
function(kivora_dpkg_flags name out_var)
    execute_process(COMMAND ${DPKG_BUILDFLAGS_EXECUTABLE} --get ${name}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${name} failed (${status})")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${out_var} ${flags} PARENT_SCOPE)
endfunction()

if(DPKG_BUILDFLAGS_EXECUTABLE)
    kivora_dpkg_flags(CPPFLAGS kivora_cppflags)
    kivora_dpkg_flags(CXXFLAGS kivora_cxxflags)
    kivora_dpkg_flags(LDFLAGS kivora_ldflags)
else()
    set(kivora_cppflags -Wdate-time -D_FORTIFY_SOURCE=2)
    set(kivora_cxxflags -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -fstack-protector-strong
                        -Wformat -Werror=format-security)
    set(kivora_ldflags -Wl,-z,relro)
endif()
# The build type chooses optimisation and debug information.
list(FILTER kivora_cxxflags EXCLUDE REGEX "^-(O.*|g.*)$")

foreach(flag -fstack-clash-protection -fcf-protection)
    if(NOT flag IN_LIST kivora_cxxflags)
        string(MAKE_C_IDENTIFIER "kivora_has${flag}" has_flag)
        check_cxx_compiler_flag(${flag} ${has_flag})
        if(${has_flag})
            list(APPEND kivora_cxxflags ${flag})
        endif()
    endif()
endforeach()

# Fortified calls need optimisation, and bypass AddressSanitizer's own checks
# of the same functions: only the optimised build types have them, and the
# sanitizer build goes without.
set(kivora_fortify ${kivora_cppflags})
list(FILTER kivora_fortify INCLUDE REGEX "^-D_FORTIFY_SOURCE")
list(FILTER kivora_cppflags EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
if(kivora_fortify AND NOT KIVORA_SANITIZE)
    add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${kivora_fortify}>)
endif()

add_compile_options(${kivora_cppflags} ${kivora_cxxflags})
# Whether the linked program ends up marked for control-flow protection also
# depends on the C library's start files: the linker marks it only when every
# object it links is marked (Debian 12's are not; Debian 13's are).
add_link_options(${kivora_ldflags})

# Position-independent executables, asked for outright rather than left to
# the compiler's default.
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

list(JOIN kivora_cxxflags " " shown_cxxflags)
list(JOIN kivora_ldflags " " shown_ldflags)
message(STATUS "Hardening: ${kivora_fortify} ${kivora_cppflags} ${shown_cxxflags}; linking with ${shown_ldflags}")
