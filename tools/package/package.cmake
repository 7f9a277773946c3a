# The Debian package: `make package` (cpack) builds laserpuzzle_VERSION_ARCH.deb.
# The game and its engine library go to /usr/lib/games/laserpuzzle (the game
# loads libZenGL.so from beside its executable), the data that ships to
# /usr/share/games/laserpuzzle/data, and the command /usr/games/laserpuzzle
# runs the game in the player's own folder (tools/package/laserpuzzle.sh).
set(PKG_DIR ${CMAKE_SOURCE_DIR}/tools/package)
set(PKG_LIB lib/games/laserpuzzle)
set(PKG_DATA share/games/laserpuzzle/data)

install(TARGETS laserpuzzle ZenGL RUNTIME DESTINATION ${PKG_LIB} LIBRARY DESTINATION ${PKG_LIB})
install(FILES data/panel_r.png data/font_1.zfi DESTINATION ${PKG_DATA})
install(DIRECTORY data/sound/ DESTINATION ${PKG_DATA}/sound FILES_MATCHING PATTERN "*.wav")
# The whole level folder: every level that ships, whoever adds it.
install(DIRECTORY data/level/ DESTINATION ${PKG_DATA}/level FILES_MATCHING PATTERN "*.map")
install(PROGRAMS ${PKG_DIR}/laserpuzzle.sh DESTINATION games RENAME laserpuzzle)
install(FILES ${PKG_DIR}/laserpuzzle.desktop DESTINATION share/applications)
install(FILES ${PKG_DIR}/copyright DESTINATION share/doc/laserpuzzle)

# Compressed as Debian wants them: the changelog and the manual page.
find_program(GZIP gzip)
foreach(doc changelog laserpuzzle.6)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
    COMMAND ${GZIP} -9nc ${PKG_DIR}/${doc} > ${CMAKE_BINARY_DIR}/package/${doc}.gz
    DEPENDS ${PKG_DIR}/${doc} VERBATIM)
endforeach()
# The icon in the sizes menus use, from the art's SVG.
find_program(RSVG_CONVERT rsvg-convert)
set(PKG_FILES ${CMAKE_BINARY_DIR}/package/changelog.gz ${CMAKE_BINARY_DIR}/package/laserpuzzle.6.gz)
set(ICON_SIZES 48 64 128 256)
if(RSVG_CONVERT)
  foreach(size ${ICON_SIZES})
    set(icon ${CMAKE_BINARY_DIR}/package/icons/${size}x${size}/apps/laserpuzzle.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND bash ${CMAKE_SOURCE_DIR}/tools/art/icon.sh ${size} ${icon}
      DEPENDS ${CMAKE_SOURCE_DIR}/tools/art/panel_r.svg ${CMAKE_SOURCE_DIR}/tools/art/icon.sh VERBATIM)
    list(APPEND PKG_FILES ${icon})
  endforeach()
  install(DIRECTORY ${CMAKE_BINARY_DIR}/package/icons/ DESTINATION share/icons/hicolor)
else()
  message(STATUS "rsvg-convert not found: the package's icon cannot be made (Debian package librsvg2-bin)")
endif()
# Made for `make package`, and by every build with the tests, whose package
# test packs them; `make run` builds only the game and its engine.
if(GAME_TESTS)
  set(PKG_ALL ALL)
endif()
add_custom_target(package_files ${PKG_ALL} DEPENDS ${PKG_FILES})
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION share/doc/laserpuzzle)
install(FILES ${CMAKE_BINARY_DIR}/package/laserpuzzle.6.gz DESTINATION share/man/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME laserpuzzle)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "the Laser Puzzle developers")
set(CPACK_PACKAGE_CONTACT "Laser Puzzle developers <dev@laserpuzzle.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics puzzle game with lasers, mirrors, bombs and a level editor")
set(CPACK_PACKAGE_DESCRIPTION "Place planks, blocks, balls, mirrors, laser boxes, bombs and ropes on a grid,
then play the level: beams bounce off mirrors, heat bombs until they explode
and burn ropes through. While a level plays, every object marked interactive
gets two buttons that turn it by 15 degrees, the player's only means of acting
on it. Puzzles ship with the game, and the built-in editor makes new ones.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies from the libraries the game and its engine link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
