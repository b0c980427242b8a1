# The Debian package: `cpack -G DEB` in the build folder after building everything. Its own
# documents (copyright, changelog) are in packaging/, lintian and appstreamcli check it in tests/package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR "Tarnwick developers")
set(CPACK_PACKAGE_CONTACT "Tarnwick developers <tarnwick@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "BASIC compiler, assembler and IDE for the Sega Genesis / Mega Drive and Sega CD")
# The extended description, wrapped for dpkg (CPack puts the summary above it as the synopsis).
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tarnwick compiles programs written in its own BASIC dialect into cartridge"
  "images, bootable Sega CD disc images and Sega CD programs, with a 68000"
  "runtime library and the bundled assembler snasm68k. Its Qt IDE edits BASIC"
  "and assembly, shows compile errors at their line and runs the images in an"
  "emulator such as BlastEm or MAME. The manual and example programs are"
  "included.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libqt6core6 (>= 6.2), libqt6gui6 (>= 6.2), libqt6widgets6 (>= 6.2), qt6-qpa-plugins, libqscintilla2-qt6-15, libpng16-16, zlib1g")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "blastem, mame")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# No Homepage field until the project has one.
# Every time stamp in the package is SOURCE_DATE_EPOCH, by default the date of the changelog's
# top entry (cmake/Release.cmake), so two builds of one commit give the same bytes.
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake.in ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
include(CPack)
