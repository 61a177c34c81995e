# The Debian package: `cmake --build build --target package` (or `cpack -G DEB` in the build
# folder). The programs land below /usr the way `cmake --install` lays them out; dpkg-shlibdeps
# finds the libraries they link, the rest is named here.

set(KB_MAINTAINER "The Kestrelbox developers <developers@kestrelbox.org>"
    CACHE STRING "Maintainer field of the Debian package")

# Files every Debian package carries in its documentation folder. The changelog's version is the
# project version, so the package, the programs and the metadata never disagree.
set(_kb_docdir "${CMAKE_INSTALL_DATADIR}/doc/kestrelbox")
configure_file("${PROJECT_SOURCE_DIR}/packaging/changelog.in" "${CMAKE_BINARY_DIR}/packaging/changelog"
               @ONLY)
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
  COMMAND gzip -9nf "${CMAKE_BINARY_DIR}/packaging/changelog"
  COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/packaging/changelog"
  DEPENDS "${PROJECT_SOURCE_DIR}/packaging/changelog.in"
  COMMENT "Package changelog")
add_custom_target(kb_package_docs ALL DEPENDS "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION "${_kb_docdir}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrelbox)
set(CPACK_PACKAGE_VENDOR "The Kestrelbox developers")
set(CPACK_PACKAGE_VERSION "${KB_VERSION_TEXT}")
set(CPACK_PACKAGE_CONTACT "${KB_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "media collection manager: duplicates, tags, sorting, sync")
# CPack puts the summary on the first line and indents these lines itself; an empty line becomes
# the paragraph separator " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kestrelbox finds duplicate music, video and picture files three ways: exact
copies, similar tags and names, and content fingerprints that recognise the
same recording in another encoding. The results can be evaluated and cleaned
up, keeping the better file of each group.

It edits the tags of MP3, FLAC, Ogg Vorbis, WAV and WMA files, sorts and
renames files by their tags, converts files through an external encoder
(FFmpeg) and synchronises two collections. Every organising run can be
previewed and taken back.

The package holds the main program, the tag editor and kestrelbox-cli, the
command line for scripts and servers.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins are only recommended by its GUI library; without them no window opens.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The encoder and decoder presets call FFmpeg; the image decoder reads TIFF and WebP through Qt's
# image plugins; Qt's own dialogs in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ffmpeg, qt6-image-formats-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kestrelbox.org")
include(CPack)
