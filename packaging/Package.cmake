# The Debian package (`make package`): the program folder under
# /opt/glidewarden with the marker that puts each user's files in their data
# folder, a launcher on the PATH, the desktop entry and its icon.
set(GW_INSTALL_APPDIR opt/glidewarden)
set(GW_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS glidewarden RUNTIME DESTINATION ${GW_INSTALL_APPDIR})
install(DIRECTORY ${GW_APPDIR}/Res ${GW_APPDIR}/Frf DESTINATION ${GW_INSTALL_APPDIR})
install(FILES ${GW_APPDIR}/ShortRing.wav ${GW_APPDIR}/Remind.wav ${GW_APPDIR}/Help.html
              ${GW_PACKAGING_DIR}/Glidewarden.installed
        DESTINATION ${GW_INSTALL_APPDIR})
install(PROGRAMS ${GW_PACKAGING_DIR}/glidewarden DESTINATION usr/bin)
install(FILES ${GW_PACKAGING_DIR}/glidewarden.desktop DESTINATION usr/share/applications)
install(FILES ${GW_APPDIR}/Res/Glidewarden.png DESTINATION usr/share/icons/hicolor/256x256/apps
        RENAME glidewarden.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glidewarden)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Glidewarden")
set(CPACK_PACKAGE_CONTACT "Glidewarden support <support@glidewarden.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front desk of a skating rink (锐滑溜冰场管理软件)")
# The summary is the package's one-line synopsis; this is the text below it.
set(CPACK_PACKAGE_DESCRIPTION
    "Rooms rented by time or per use shown as live tiles, with timing,
consumption, bookings, checkout into bills, a finance ledger, business
reports and settings. Chinese user interface, one operator at a time,
one SQLite database per user in ~/.local/share/Glidewarden.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.glidewarden.example/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_STRIP_FILES ON)
# The libraries the binary links come from dpkg-shlibdeps; what it loads at
# run time is named here: the SQLite driver, fonts for the Chinese texts,
# Qt's Chinese dialog buttons, and xdg-open for exports and the help page;
# the PostgreSQL driver only for desks that share a database server.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-noto-cjk, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libqt6sql6-psql")

include(CPack)
