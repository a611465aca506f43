# The web page, where emscripten is installed: a build of its own in
# build/wasm with emscripten's compiler, whose page lands in build/web
# (index.html, pilmo.js, pilmo.wasm). It is remade with every build of this
# one; its own dependencies decide what is compiled again.
find_program(EMCMAKE emcmake)
if(NOT EMCMAKE)
  message(STATUS "web page: left out, emscripten is not installed (tools/scripts/install-deps.sh installs it)")
  return()
endif()
set(WEB_DIR ${CMAKE_BINARY_DIR}/web)
# emcc's JavaScript optimiser needs Debian's node modules, which a node not
# from Debian does not look in.
set(emscripten_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
include(ProcessorCount)
ProcessorCount(cores)
include(ExternalProject)
# Its output goes to build/wasm/stamp/web_page-*.log, and to the terminal when it fails.
ExternalProject_Add(web_page
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/wasm
  STAMP_DIR ${CMAKE_BINARY_DIR}/wasm/stamp
  CONFIGURE_COMMAND ${emscripten_env} ${EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
                    -DCMAKE_BUILD_TYPE=Release -DWEB_DIR=${WEB_DIR} -DCMAKE_RULE_MESSAGES=OFF
  BUILD_COMMAND ${emscripten_env} ${CMAKE_COMMAND} --build <BINARY_DIR> -j ${cores}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  LOG_CONFIGURE ON
  LOG_BUILD ON
  LOG_OUTPUT_ON_FAILURE ON)
