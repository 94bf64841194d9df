# The browser build (make web): game.js, game.wasm, game.data (the content
# files and the baked font atlas, at /game as an installed copy has them) and
# our own index.html, all in the build folder. Tests and bench are not built.
set(CR_WEB_BUNDLE ${CMAKE_BINARY_DIR}/bundle)
# Gathered again whenever a content file changes, not only the atlas.
file(GLOB_RECURSE cr_data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/data/*)
add_custom_command(OUTPUT ${CR_WEB_BUNDLE}.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CR_WEB_BUNDLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CR_WEB_BUNDLE}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content/data ${CR_WEB_BUNDLE}/data
  COMMAND ${CMAKE_COMMAND} -E copy ${CR_ATLAS} ${CR_WEB_BUNDLE}/fonts/ui-font.atlas
  COMMAND ${CMAKE_COMMAND} -E touch ${CR_WEB_BUNDLE}.stamp
  DEPENDS ${CR_ATLAS} cr-font-atlas ${cr_data_files}
  COMMENT "Gathering the web bundle")
add_custom_target(cr-web-bundle DEPENDS ${CR_WEB_BUNDLE}.stamp ${cr_data_files})
add_dependencies(crossing-rush cr-web-bundle)

set_target_properties(crossing-rush PROPERTIES OUTPUT_NAME game SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(crossing-rush PRIVATE
  -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal -lnodefs.js
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16777216 -sENVIRONMENT=web,node
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  # The closure compiler (npm's, web/package.json; make web-deps installs it)
  # strips and renames the glue: a third less JavaScript to download. The
  # names the page and its tests use stay (web/page-externs.js).
  --closure 1 --closure-args=--externs=${CMAKE_SOURCE_DIR}/web/page-externs.js
  --preload-file ${CR_WEB_BUNDLE}@/game --exclude-file *.md)
set_property(TARGET crossing-rush APPEND PROPERTY LINK_DEPENDS ${CR_WEB_BUNDLE}.stamp ${cr_data_files}
  ${CMAKE_SOURCE_DIR}/web/page-externs.js)

configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/web/headless.js ${CMAKE_BINARY_DIR}/headless.js COPYONLY)
