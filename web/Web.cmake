# The browser build (make web): game.js, game.wasm, game.data (the content
# files and the baked font atlas in one bundle of ours, web/pack-data.mjs,
# unpacked at /game as an installed copy has them) and our own index.html,
# all in the build folder. Tests and bench are not built.
set(CR_WEB_BUNDLE ${CMAKE_BINARY_DIR}/game.data)
find_program(CR_NODE NAMES node nodejs REQUIRED)
# Gathered again whenever a content file changes, not only the atlas.
file(GLOB_RECURSE cr_data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/data/*)
add_custom_command(OUTPUT ${CR_WEB_BUNDLE}
  COMMAND ${CR_NODE} ${CMAKE_SOURCE_DIR}/web/pack-data.mjs ${CMAKE_SOURCE_DIR}/content/data ${CR_ATLAS} ${CR_WEB_BUNDLE}
  DEPENDS ${CR_ATLAS} cr-font-atlas ${cr_data_files} ${CMAKE_SOURCE_DIR}/web/pack-data.mjs
  COMMENT "Packing the web bundle")
add_custom_target(cr-web-bundle DEPENDS ${CR_WEB_BUNDLE} ${cr_data_files})
add_dependencies(crossing-rush cr-web-bundle)

set_target_properties(crossing-rush PROPERTIES OUTPUT_NAME game SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(crossing-rush PRIVATE
  -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lnodefs.js
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16777216 -sENVIRONMENT=web,node
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  # The closure compiler (npm's, web/package.json; make web-deps installs it)
  # strips and renames the glue: a third less JavaScript to download. The
  # names the page and its tests use stay (web/page-externs.js).
  --closure 1 --closure-args=--externs=${CMAKE_SOURCE_DIR}/web/page-externs.js
  # The optimiser's passes run again until the wasm stops shrinking.
  -sBINARYEN_EXTRA_PASSES=--converge
  # Our own unpacking of the bundle, in place of the file packager's loader.
  --pre-js ${CMAKE_SOURCE_DIR}/web/unpack-data.js)
set_property(TARGET crossing-rush APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/unpack-data.js
  ${CMAKE_SOURCE_DIR}/web/page-externs.js)

configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/web/headless.js ${CMAKE_BINARY_DIR}/headless.js COPYONLY)
