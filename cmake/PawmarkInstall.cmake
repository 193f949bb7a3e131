# Installing into any prefix (cmake --install build --prefix DIR) and the Debian packages (cpack -G DEB).
#
#   bin/pawmark, pawmark-bot, pawmark-storekey        client        (package pawmark)
#   bin/pawmark-server, pawmark-loadgen               server        (package pawmark-server)
#   lib/libtabbyvale.so.1, share/pawmark/Resources    common        (package pawmark-common)
#
# Programs find the library through their RUNPATH ($ORIGIN/../lib) and the resources beside
# themselves (Engine::InstallPaths), so an installed tree works wherever it is moved.
include(GNUInstallDirs)

set(PAWMARK_INSTALL_LIBDIR lib)
set(PAWMARK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pawmark)

function(pawmark_install_programs component)
  foreach(_program ${ARGN})
    if(TARGET ${_program})
      set_target_properties(${_program} PROPERTIES INSTALL_RPATH "\$ORIGIN/../${PAWMARK_INSTALL_LIBDIR}")
      install(TARGETS ${_program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
    endif()
  endforeach()
endfunction()

pawmark_install_programs(client pawmark pawmark-bot pawmark-storekey)
pawmark_install_programs(server pawmark-server pawmark-loadgen)

if(TARGET tabbyvale)
  # The runtime library only: the client loads it by its soname, the server links it.
  install(TARGETS tabbyvale LIBRARY DESTINATION ${PAWMARK_INSTALL_LIBDIR} COMPONENT common NAMELINK_SKIP)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/Resources DESTINATION ${CMAKE_INSTALL_DATADIR}/pawmark COMPONENT common)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${PAWMARK_DOC_DIR} COMPONENT common)

# The desktop entry and icons; the window takes its icon from share/pawmark/pawmark.png.
install(FILES ${PROJECT_SOURCE_DIR}/dist/pawmark.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  COMPONENT client)
install(FILES ${PROJECT_SOURCE_DIR}/dist/pawmark.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
  COMPONENT client)
install(FILES ${PROJECT_SOURCE_DIR}/dist/pawmark.png DESTINATION ${CMAKE_INSTALL_DATADIR}/pawmark COMPONENT client)

# The server's systemd unit (for the package's /usr/bin) and an example settings file.
set(PAWMARK_SERVER_BIN /usr/bin/pawmark-server)
set(PAWMARK_UNIT_DOC /usr/${PAWMARK_DOC_DIR})
configure_file(${PROJECT_SOURCE_DIR}/dist/pawmark-server.service.in ${PROJECT_BINARY_DIR}/dist/pawmark-server.service @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dist/pawmark-server.service DESTINATION lib/systemd/system COMPONENT server)
install(FILES ${PROJECT_SOURCE_DIR}/dist/settings.example.json DESTINATION ${CMAKE_INSTALL_DATADIR}/pawmark-server
  COMPONENT server)

# Debian packages, one per component.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pawmark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pawmark")
set(CPACK_PACKAGE_CONTACT "Pawmark developers <dev@pawmark.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Collect, raise, breed and trade 3D cats")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL client server common)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libtabbyvale comes from pawmark-common, not from a system package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME pawmark)
# libepoxy opens GL and EGL at run time, so the dependency scan cannot see them.
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "pawmark-common (= ${PROJECT_VERSION}), fonts-nanum, libegl1, libgl1, libgl1-mesa-dri")
set(CPACK_DEBIAN_CLIENT_DESCRIPTION "Pawmark game client\n The desktop build of the portrait cat-collecting game, its scripted\n headless player and the sandbox store key tool.")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME pawmark-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "pawmark-common (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_DESCRIPTION "Pawmark game server\n HTTPS game server with an embedded SQLite ledger, run by systemd\n (pawmark-server.service), and its load generator.")
set(CPACK_DEBIAN_COMMON_PACKAGE_NAME pawmark-common)
set(CPACK_DEBIAN_COMMON_DESCRIPTION "Pawmark shared files\n The signing library libtabbyvale and the game resources used by the\n client and the server.")
include(CPack)
