# The download for Windows: a zip of the programs, the README and the licence, and an
# installer for the user made with NSIS from the same files, both made by the package step.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt COMPONENT command)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT command)

set(CPACK_PACKAGE_NAME "LumetraConverter")
set(CPACK_PACKAGE_VENDOR "Lumetra Converter")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "lumetra-converter-${PROJECT_VERSION}-windows-x64")
set(CPACK_GENERATOR ZIP)
# The programs without their debugging information, which is most of their size.
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
# The installer is made from the files the zip holds, by a script of our own: CPack's NSIS
# template installs for every user into Program Files, where the programs could not keep their
# side files beside themselves.
set(LC_NSIS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/installer.nsi")
configure_file(${CMAKE_CURRENT_LIST_DIR}/make-installer.cmake.in
  ${PROJECT_BINARY_DIR}/make-installer.cmake @ONLY)
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_BINARY_DIR}/make-installer.cmake")
include(CPack)
