# What `cmake --install` puts under the prefix, and the Debian package CPack
# makes of it (scripts/package):
#   bin/tundo
#   lib/tundo/              its modules, loaded when first needed (found from
#                           bin/ too): tundo-pictures.so, the picture codec
#                           and encoders; tundo-http.so, the HTTP library;
#                           tundo-camera.so, the camera's pipelines;
#                           tundo-accessibility.so, the accessibility
#                           bridge's ATK side; tundo-html.so, the HTML parser;
#                           tundo-tls.so, OpenSSL and the WebSocket client;
#                           tundo-formatting.so, ICU's number and date formats;
#                           tundo-keyring.so, libsecret's reads and saves
#   share/tundo/            the resources: localisation tables, the locale
#                           catalogue, images, fonts (found from bin/ by the
#                           program: Platform/Config/AppResources.h)
#   share/applications/     the desktop entry: the menu, the tundo:// handler
#   share/metainfo/         the AppStream description
#   share/icons/hicolor/    the icon, as SVG and at each size
#   share/man/man1/, share/doc/tundo/   the manual page, the copyright and
#                           changelog a Debian package carries
set(TUNDO_APP_ID ca.tundo.Tundo)  # Platform/Config/AppIdentity.h says the same

install(TARGETS tundo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tundo-pictures tundo-http tundo-camera tundo-accessibility tundo-html tundo-tls tundo-formatting tundo-keyring LIBRARY DESTINATION ${TUNDO_INSTALL_MODULES_DIR})
install(DIRECTORY resources/ DESTINATION ${TUNDO_INSTALL_RESOURCES_DIR}
        PATTERN README.md EXCLUDE
        PATTERN *.svg EXCLUDE)
install(FILES desktop/${TUNDO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES desktop/${TUNDO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY desktop/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# Compressed at the highest level and without a timestamp (gzip -9n), as
# Debian keeps manual pages and changelogs.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/desktop)
find_program(TUNDO_GZIP gzip REQUIRED)
foreach(page IN ITEMS tundo.1 changelog)
  execute_process(COMMAND ${TUNDO_GZIP} -9n --stdout ${PROJECT_SOURCE_DIR}/desktop/${page}
                  OUTPUT_FILE ${PROJECT_BINARY_DIR}/desktop/${page}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS desktop/tundo.1 desktop/changelog)
install(FILES ${PROJECT_BINARY_DIR}/desktop/tundo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES desktop/copyright ${PROJECT_BINARY_DIR}/desktop/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tundo)

# Installing (and packaging) builds nothing more than is built: scripts/package
# builds the program alone, and the test trees have built everything already.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tundo)
set(CPACK_PACKAGE_VENDOR Tundo)
set(CPACK_PACKAGE_CONTACT "Tundo <support@tundo.ca>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://tundo.ca/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "neighbourhood services marketplace")
set(CPACK_PACKAGE_DESCRIPTION [[Tundo brings neighbours together to get things done: post a task, and
helpers nearby offer to do it; an accepted offer becomes an agreement, paid
through the app once the work is done.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries it links, as dpkg-shlibdeps reads them from the program and
# its modules; then
# what it opens at run time: the icon and emoji fonts its screens draw with
# and a font for text.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-material-design-icons-iconfont, fonts-noto-color-emoji, fonts-dejavu-core | fonts-noto-core")
# The keyring keeps the session across restarts (else it is kept in memory),
# xdg-utils opens the links that are not the app's own, the Noto fonts write
# the scripts beyond Latin and WenQuanYi Micro Hei Chinese, Japanese and Korean.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, xdg-utils, fonts-noto-core, fonts-wqy-microhei")
include(CPack)
