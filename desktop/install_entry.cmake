# Run by the install, after MORVALET_DESKTOP_SOURCE and MORVALET_DESKTOP_BINARY
# were set: the desktop entry names the program by its installed path, which
# only the install knows (cmake --install --prefix can change it); then the
# caches of a direct install are brought up to date.
file(READ "${MORVALET_DESKTOP_SOURCE}/org.morvalet.Morvalet.desktop.in" entry)
string(REPLACE "@MORVALET_BIN@" "${CMAKE_INSTALL_PREFIX}/bin" entry "${entry}")
file(WRITE "${MORVALET_DESKTOP_BINARY}/entry/org.morvalet.Morvalet.desktop" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${MORVALET_DESKTOP_BINARY}/entry/org.morvalet.Morvalet.desktop")
if("$ENV{DESTDIR}" STREQUAL "")
  include("${MORVALET_DESKTOP_SOURCE}/desktop_caches.cmake")
  morvalet_update_desktop_caches("${CMAKE_INSTALL_PREFIX}/share")
endif()
