# The version and the release. The version is the project's own (project()
# in the top CMakeLists.txt) and written nowhere else: a target links
# project_version to see it as PROJECT_VERSION. The release files of this
# build go to build/dist (target release_files); `release` runs
# tools/scripts/release.sh, which makes them afresh from the commit into dist/.
add_library(project_version INTERFACE)
target_compile_definitions(project_version INTERFACE PROJECT_VERSION="${PROJECT_VERSION}")

if(EMSCRIPTEN)
  return()
endif()

add_custom_target(release
    COMMAND ${CMAKE_SOURCE_DIR}/tools/scripts/release.sh
    USES_TERMINAL VERBATIM)

# Each release file is one target here; release_files makes them all.
set(RELEASE_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(RELEASE_NAME pilmo-drask-${PROJECT_VERSION})
add_custom_target(release_files)

find_package(Python3 COMPONENTS Interpreter)
if(BUILD_DOS AND Python3_FOUND)
  # The tests run the same command into a folder of their own.
  set(RELEASE_DOS_ZIP_COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/release/make_dos_zip.py
      --version ${PROJECT_VERSION} --dos-dir ${CMAKE_BINARY_DIR}/dos)
  add_custom_target(release_dos_zip
      COMMAND ${RELEASE_DOS_ZIP_COMMAND} --out ${RELEASE_DIST_DIR}/${RELEASE_NAME}-dos.zip
      VERBATIM)
  add_dependencies(release_dos_zip dos_launcher dos_intro dos_module)
  add_dependencies(release_files release_dos_zip)
elseif(BUILD_DOS)
  message(STATUS "python3 not found: the DOS archive of the release is left out")
endif()
