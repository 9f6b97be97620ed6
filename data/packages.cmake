# The Debian packages, one for each install component (cpack -G DEB).
#
# A new package is one more component: add it to LC_PACKAGE_COMPONENTS, name its package in
# LC_PACKAGE_<component>, give its summary, description and section below, the components it
# depends on in CPACK_COMPONENT_<COMPONENT>_DEPENDS (that becomes "name (= version)"), and
# install its files with COMPONENT <component>. Its own copyright file and changelog follow by
# themselves; scripts/check-package.sh checks each .deb the build makes.
set(LC_PACKAGE_COMPONENTS command window liblumetra liblumetra-dev)
# The command for servers and scripts: nothing of Qt, X or Wayland.
set(LC_PACKAGE_command lumetra-convert)
# The program with the window and its console run; it needs the command's package.
set(LC_PACKAGE_window lumetra-converter)
# The converter's C library, named after its SONAME, and what building against it needs.
set(LC_PACKAGE_liblumetra liblumetra1)
set(LC_PACKAGE_liblumetra-dev liblumetra-dev)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENTS_ALL ${LC_PACKAGE_COMPONENTS})
set(CPACK_PACKAGE_NAME lumetra-converter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Lumetra Converter maintainers <maintainers@lumetra.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
foreach(component IN LISTS LC_PACKAGE_COMPONENTS)
  string(TOUPPER ${component} COMPONENT)
  set(CPACK_DEBIAN_${COMPONENT}_PACKAGE_NAME ${LC_PACKAGE_${component}})
  set(CPACK_DEBIAN_${COMPONENT}_PACKAGE_SECTION text)
endforeach()
set(CPACK_DEBIAN_LIBLUMETRA_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBLUMETRA-DEV_PACKAGE_SECTION libdevel)

set(CPACK_COMPONENT_COMMAND_DESCRIPTION "batch converter of RTF documents to plain text (command)
Converts Rich Text Format documents into plain-text files, many at a time,
with lumetra-convert: a command for scripts and servers that writes to files
or to standard output, and keeps hot folders as a systemd user service.

This package needs no graphical libraries; lumetra-converter adds the window.")
set(CPACK_COMPONENT_WINDOW_DESCRIPTION "batch converter of RTF documents to plain text (window)
Converts Rich Text Format documents into plain-text files, many at a time,
from a window or unattended from a project file.

The command lumetra-convert, for scripts, comes with the lumetra-convert
package.")
set(CPACK_COMPONENT_WINDOW_DEPENDS command)
# Qt loads its SVG icon engine as a plugin, which the window does not link: without it the
# windows show no program icon.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS libqt6svg6)

set(CPACK_COMPONENT_LIBLUMETRA_DESCRIPTION "converter of RTF documents to plain text (library)
The reader of Lumetra Converter as a C library: it converts RTF documents,
and plain text, held in memory, read from a file descriptor or fed in
chunks to UTF-8 text, and tells whether the text carries the whole source.")
# Its shlibs file, so that what links it depends on this package, and the ldconfig trigger
# Debian asks for in place of the ldconfig calls CPack would put into its maintainer scripts
# (which these, doing nothing, replace; data/liblumetra/lintian-overrides says so to lintian).
set(LUMETRA_SOVERSION 1)
configure_file(${CMAKE_CURRENT_LIST_DIR}/liblumetra/shlibs.in
  ${CMAKE_CURRENT_BINARY_DIR}/liblumetra/shlibs @ONLY)
set(CPACK_DEBIAN_LIBLUMETRA_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_BINARY_DIR}/liblumetra/shlibs
  ${CMAKE_CURRENT_LIST_DIR}/liblumetra/triggers
  ${CMAKE_CURRENT_LIST_DIR}/liblumetra/postinst
  ${CMAKE_CURRENT_LIST_DIR}/liblumetra/postrm)
set(CPACK_DEBIAN_LIBLUMETRA_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_LIBLUMETRA-DEV_DESCRIPTION "converter of RTF documents to plain text (development files)
The C header, the pkg-config file and the link to the shared library, for
building programs with liblumetra, the reader of Lumetra Converter.")
set(CPACK_COMPONENT_LIBLUMETRA-DEV_DEPENDS liblumetra)
