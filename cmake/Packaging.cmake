# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
#
# Installation and the Debian package (`make package`, or `cpack -G DEB` in
# the build folder). The application id names the desktop entry, the
# metainfo and the icons; the program itself installs as /usr/games/kivora.

set(KIVORA_APP_ID org.kivora.Kivora)
set(kivora_docdir ${CMAKE_INSTALL_DATADIR}/doc/kivora)

install(TARGETS kivora RUNTIME DESTINATION games BUNDLE DESTINATION .)
# A stripped install (the package's) also drops the compiler's notes, which
# plain strip keeps.
install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND objcopy --remove-section=.comment --remove-section=.note
                                "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/games/kivora")
    endif()
]])
# Qt's project set-up gives installed programs a RUNPATH of $ORIGIN and
# $ORIGIN/../lib; the packaged program finds Qt where the system keeps it.
set_target_properties(kivora PROPERTIES INSTALL_RPATH "")
install(FILES dist/${KIVORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The metainfo's licence expression is read from the copyright file: every
# licence a Files stanza names, once each, in SPDX terms, joined with AND.
# Changing a licence there changes the metainfo with it.
function(kivora_spdx_licences copyright out_var)
    file(READ ${copyright} text)
    string(REGEX MATCHALL "(^|\n)Files:[^\n]*\n([^\n]+\n)*License: [^\n]+" stanzas "${text}")
    set(licences "")
    foreach(stanza IN LISTS stanzas)
        string(REGEX MATCH "License: ([^\n]+)$" _ "${stanza}")
        set(licence "${CMAKE_MATCH_1}")
        # Debian's short names where they differ from SPDX identifiers.
        if(licence STREQUAL "Expat")
            set(licence MIT)
        elseif(licence MATCHES "^(A?L?GPL)-([0-9]+)(\\.[0-9]+)?(\\+?)$")
            set(version "${CMAKE_MATCH_2}${CMAKE_MATCH_3}")
            if(NOT CMAKE_MATCH_3)
                string(APPEND version ".0")
            endif()
            if(CMAKE_MATCH_4)
                set(licence "${CMAKE_MATCH_1}-${version}-or-later")
            else()
                set(licence "${CMAKE_MATCH_1}-${version}-only")
            endif()
        endif()
        if(NOT licence MATCHES "^[A-Za-z0-9.+-]+$")
            message(FATAL_ERROR "${copyright}: no SPDX identifier for the licence \"${licence}\"")
        endif()
        list(APPEND licences ${licence})
    endforeach()
    list(REMOVE_DUPLICATES licences)
    list(JOIN licences " AND " expression)
    set(${out_var} "${expression}" PARENT_SCOPE)
endfunction()
kivora_spdx_licences(${PROJECT_SOURCE_DIR}/dist/copyright.in KIVORA_PROJECT_LICENSE)
configure_file(dist/${KIVORA_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${KIVORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${KIVORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES assets/icons/kivora-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${KIVORA_APP_ID}.png)
endforeach()
install(FILES assets/icons/kivora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${KIVORA_APP_ID}.svg)
# The one-colour outline that panels and the desktop's small places recolour.
install(FILES assets/icons/kivora-symbolic.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps
        RENAME ${KIVORA_APP_ID}-symbolic.svg)

# The copyright file carries the licence texts that ship beside the font
# subsets, indented as a Debian copyright file wants them.
function(kivora_copyright_text file out_var)
    file(READ ${file} text)
    string(REGEX REPLACE "\r" "" text "${text}")
    string(REGEX REPLACE "\n\n+$" "\n" text "${text}")
    string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" text "${text}")
    string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" text "${text}")
    string(REGEX REPLACE "\n([^\n])" "\n \\1" text "${text}")
    set(${out_var} " ${text}" PARENT_SCOPE)
endfunction()
kivora_copyright_text(${PROJECT_SOURCE_DIR}/assets/fonts/ARPHICPL.TXT ARPHIC_TEXT)
# The font's Debian copyright file holds the OFL text as its licence stanza.
file(READ ${PROJECT_SOURCE_DIR}/assets/fonts/ComicNeue-LICENSE.txt comic_neue)
string(REGEX MATCH "License: SIL-OFL-1.1\n(( [^\n]*\n)+)" _ "${comic_neue}")
set(OFL_TEXT "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n  " "\n " OFL_TEXT "\n${OFL_TEXT}")
string(REGEX REPLACE "^\n  " " " OFL_TEXT "${OFL_TEXT}")
string(REGEX REPLACE "^\n" "" OFL_TEXT "${OFL_TEXT}")
string(REGEX REPLACE "\n$" "" OFL_TEXT "${OFL_TEXT}")
string(REGEX REPLACE "\n$" "" ARPHIC_TEXT "${ARPHIC_TEXT}")
configure_file(dist/copyright.in ${CMAKE_BINARY_DIR}/dist/copyright @ONLY)

# Manual page and changelog, compressed as Debian wants them: gzip -9n.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(kivora_man_gz ${CMAKE_BINARY_DIR}/dist/kivora.6.gz)
set(kivora_changelog_gz ${CMAKE_BINARY_DIR}/dist/changelog.gz)
add_custom_command(OUTPUT ${kivora_man_gz}
    COMMAND ${GZIP_EXECUTABLE} -9n -c ${PROJECT_SOURCE_DIR}/dist/kivora.6 > ${kivora_man_gz}
    DEPENDS dist/kivora.6 VERBATIM)
add_custom_command(OUTPUT ${kivora_changelog_gz}
    COMMAND ${GZIP_EXECUTABLE} -9n -c ${PROJECT_SOURCE_DIR}/dist/changelog > ${kivora_changelog_gz}
    DEPENDS dist/changelog VERBATIM)
add_custom_target(kivora_docs ALL DEPENDS ${kivora_man_gz} ${kivora_changelog_gz})

install(FILES ${kivora_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/dist/copyright ${kivora_changelog_gz} DESTINATION ${kivora_docdir})
install(FILES assets/CREDITS.md docs/screenshot.png DESTINATION ${kivora_docdir})
# Why binding stays lazy (see dist/lintian-overrides).
install(FILES dist/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kivora)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kivora developers")
set(CPACK_PACKAGE_CONTACT "Kivora developers <developers@kivora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "spot-the-difference picture game in Traditional Chinese")
set(CPACK_PACKAGE_DESCRIPTION "Two pictures of the same photograph stand side by side, and five
differences hide between them. Click a difference in the left picture to
ring it; a wrong click costs two seconds of the countdown. Find all five to
move on to the next of five levels; run out of time and you are back at the
title.

The interface is in Traditional Chinese. Window captions need a system font
with Chinese characters, such as the recommended AR PL UKai.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.dorvane.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window captions' font; Qt's Wayland platform, without which the game
# runs through XWayland on a Wayland desktop; and the desktop's opener that the
# web-link entries hand their addresses to.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-ukai, qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
