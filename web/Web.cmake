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

# The glue's flags that the page and the headless runner share.
set(cr_web_link
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16777216
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  # The closure compiler (npm's, web/package.json; make web-deps installs it)
  # strips and renames the glue: a third less JavaScript to download. The
  # names the page and its tests use stay (web/page-externs.js).
  --closure 1 --closure-args=--externs=${CMAKE_SOURCE_DIR}/web/page-externs.js
  # The optimiser's passes run again until the wasm stops shrinking.
  -sBINARYEN_EXTRA_PASSES=--converge
  # Our own unpacking of the bundle, in place of the file packager's loader.
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/unpack-data.js")
set(cr_web_link_depends ${CMAKE_SOURCE_DIR}/web/unpack-data.js ${CMAKE_SOURCE_DIR}/web/page-externs.js)

# What a browser downloads: the page's build, with nothing for node in it.
set_target_properties(crossing-rush PROPERTIES OUTPUT_NAME game SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# Its files are the downloaded bundle, read in memory: no file system in
# the glue.
target_sources(crossing-rush PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/core/BundleFiles.cpp)
# The glue reads only the settings the page hands it (index.html's Module,
# and preRun for web/unpack-data.js), and decodes text with the browser's
# TextDecoder, which every browser with WebGL 2 has.
target_link_options(crossing-rush PRIVATE ${cr_web_link} -sENVIRONMENT=web -sFILESYSTEM=0
  "-sINCOMING_MODULE_JS_API=[canvas,arguments,locateFile,onRuntimeInitialized,instantiateWasm,onAbort,preRun,print,printErr]"
  -sTEXTDECODER=2)
set_property(TARGET crossing-rush APPEND PROPERTY LINK_DEPENDS ${cr_web_link_depends})

# The same program linked for node (web/headless.js): the host's files
# mounted (web/node-host.js), game-node.js and game-node.wasm beside the page's.
add_executable(crossing-rush-node ${app_srcs}
  ${CMAKE_SOURCE_DIR}/src/platform/core/FileBytes.cpp ${CMAKE_SOURCE_DIR}/src/platform/core/FolderLook.cpp)
target_link_libraries(crossing-rush-node PRIVATE cr_content cr_window)
target_compile_definitions(crossing-rush-node PRIVATE CR_HAVE_WINDOW=1 CR_WEB_NODE=1)
target_include_directories(crossing-rush-node PRIVATE ${CR_GENERATED})
add_dependencies(crossing-rush-node cr-build-commit cr-font-atlas cr-web-bundle)
set_target_properties(crossing-rush-node PROPERTIES OUTPUT_NAME game-node SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(crossing-rush-node PRIVATE ${cr_web_link} -sENVIRONMENT=node -lnodefs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/node-host.js")
set_property(TARGET crossing-rush-node APPEND PROPERTY LINK_DEPENDS ${cr_web_link_depends}
  ${CMAKE_SOURCE_DIR}/web/node-host.js)

configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/web/headless.js ${CMAKE_BINARY_DIR}/headless.js COPYONLY)
