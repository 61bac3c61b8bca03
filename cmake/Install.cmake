# `cmake --install` lays the game out as a desktop program: the executables, the shipped levels, a desktop
# entry, icons drawn by the game's art code, and AppStream metainfo. The program finds its levels relative to
# its own location (see app/Startup.cpp), so the installed tree can live under any prefix.
include(GNUInstallDirs)

install(TARGETS quorvel quorvel-levels RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel/assets)
# What the build added (the font and its licence) goes into the same folder.
install(DIRECTORY ${QUORVEL_BUILT_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel/assets)

# The entry's Exec names the installed program by its full path, so it starts whatever PATH holds; the prefix
# is only known when installing (cmake --install --prefix), so the path is filled in then.
set(QUORVEL_EXEC_MARK "%QUORVEL_EXEC%")
configure_file(${PROJECT_SOURCE_DIR}/dist/quorvel.desktop.in ${PROJECT_BINARY_DIR}/dist/${QUORVEL_APP_ID}.desktop.in @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/quorvel.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/dist/${QUORVEL_APP_ID}.metainfo.xml @ONLY)
install(CODE "set(QUORVEL_ENTRY_IN \"${PROJECT_BINARY_DIR}/dist/${QUORVEL_APP_ID}.desktop.in\")
  set(QUORVEL_ENTRY_OUT \"${CMAKE_INSTALL_DATADIR}/applications/${QUORVEL_APP_ID}.desktop\")
  set(QUORVEL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake)
install(FILES ${PROJECT_BINARY_DIR}/dist/${QUORVEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons are drawn at build time by a small helper over the art library.
add_executable(quorvel-icons ${PROJECT_SOURCE_DIR}/tools/quorvel_icons.cpp)
target_link_libraries(quorvel-icons PRIVATE quorvel_art)
set(icon_dir ${PROJECT_BINARY_DIR}/dist/icons)
add_custom_command(OUTPUT ${icon_dir}/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${icon_dir}
  COMMAND quorvel-icons ${icon_dir} ${QUORVEL_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${icon_dir}/stamp
  DEPENDS quorvel-icons
  COMMENT "Drawing the program icons")
add_custom_target(quorvel_icons ALL DEPENDS ${icon_dir}/stamp)
install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor PATTERN stamp EXCLUDE)

# Where the installed program looks for its levels, relative to its own folder.
file(RELATIVE_PATH assets_from_bin /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_DATADIR}/quorvel/assets)
target_compile_definitions(quorvel PRIVATE QUORVEL_INSTALLED_ASSETS="${assets_from_bin}")
