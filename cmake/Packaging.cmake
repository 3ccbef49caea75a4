# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of what "cmake --install" puts in place: cpack -G DEB in
# the build folder. The run-time dependencies are found by dpkg-shlibdeps
# from the programs, with Graphviz's libraries added by hand: they are
# opened when a graph is first drawn, so no program links them.
set(CPACK_PACKAGE_NAME tavik)
set(CPACK_PACKAGE_VENDOR "The Tavik developers")
# Whoever builds the package names its maintainer (Debian asks for a mail
# address on a real host); the default is only a stand-in until the
# project has an address of its own.
set(TAVIK_PACKAGE_MAINTAINER "Tavik developers <maintainers@tavik.example.org>"
    CACHE STRING "The package's maintainer, Name <address>")
set(CPACK_PACKAGE_CONTACT "${TAVIK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "entity editor for Quake-family maps")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavik edits the entities of levels for the Quake family of engines\n"
    "(lights, doors, triggers, spawn points, the goals of TeamFortress)\n"
    "without touching their geometry, in text maps (.map), entity files (.ent)\n"
    "and compiled maps (.bsp), of which only the entity text is rewritten.\n"
    "It comes with tavik-ent, a command-line tool that lists, checks, converts\n"
    "and graphs maps from scripts and continuous integration.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TAVIK_HAVE_GRAPHVIZ)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgvc6, libcgraph6")
endif()

# What Debian asks of every package's documentation folder: the copyright
# in its machine-readable form and a compressed changelog.
set(TAVIK_DEB_DOC ${PROJECT_BINARY_DIR}/deb-doc)
file(MAKE_DIRECTORY ${TAVIK_DEB_DOC})
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${TAVIK_DEB_DOC}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${TAVIK_DEB_DOC}/changelog @ONLY)
add_custom_command(OUTPUT ${TAVIK_DEB_DOC}/changelog.gz
                   COMMAND gzip -9nkf ${TAVIK_DEB_DOC}/changelog
                   DEPENDS ${TAVIK_DEB_DOC}/changelog)
add_custom_target(tavik_deb_doc ALL DEPENDS ${TAVIK_DEB_DOC}/changelog.gz)
install(FILES ${TAVIK_DEB_DOC}/copyright ${TAVIK_DEB_DOC}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavik)

include(CPack)
