# What `cmake --install` puts under the prefix, and the Debian package made from it (`make package`).
include(GNUInstallDirs)

install(TARGETS skorrel skorrel-window skorrel-thumbnailer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop entry also tells the program it is installed: its settings then go to the XDG folder.
install(FILES data/skorrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/skorrel.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(FILES data/skorrel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES man/skorrel.1 man/skorrel-thumbnailer.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The icon's bitmap sizes, drawn from the SVG at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(SKORREL_ICON_SIZES 16 24 32 48 64 128 256)
set(icon_files "")
foreach(size ${SKORREL_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/skorrel.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_SOURCE_DIR}/data/skorrel.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/data/skorrel.svg
    VERBATIM)
  list(APPEND icon_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(skorrel_icons ALL DEPENDS ${icon_files})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skorrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Skorrel")
set(CPACK_PACKAGE_CONTACT "Skorrel developers <skorrel-support@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "grab exact video frames and save them as JPEG thumbnails")
set(CPACK_PACKAGE_DESCRIPTION "Skorrel opens a video, steps to the exact frame, and saves it as a \
thumbnail: black borders trimmed, cropped to a box, resampled with one of twelve filters, \
watermarked and written as a JPEG. Batches of videos run from a dialog or the command line. \
It also provides skorrel-thumbnailer, the file manager's video thumbnailer.")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://skorrel.example.org/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Libraries come from the binaries; what is loaded by name at run time is listed by hand: the
# window's font, the picture formats a watermark may be loaded from, and libavfilter (loaded when a
# picture needs deinterlacing, tone mapping or turning upright).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-image-formats-plugins, libavfilter8")
set(CPACK_STRIP_FILES ON)
include(CPack)
