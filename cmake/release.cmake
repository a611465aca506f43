# The version and the release. The version is the project's own (project()
# in the top CMakeLists.txt) and written nowhere else: a target links
# project_version to see it as PROJECT_VERSION, and the package's name as
# PACKAGE_NAME. The release files of this build go to build/dist (target
# release_files, each file a target of its own); `release` runs
# tools/scripts/release.sh, which makes them afresh from the commit into
# dist/. The tests run the same commands (RELEASE_*_COMMAND) into folders of
# their own.

# The name of the release's files, of the installed programs and of their
# folders (install.cmake, and the launcher's own-files lookup), and of the
# Debian package.
set(PACKAGE_NAME pilmo-drask)
add_library(project_version INTERFACE)
target_compile_definitions(project_version INTERFACE PROJECT_VERSION="${PROJECT_VERSION}"
                                                     PACKAGE_NAME="${PACKAGE_NAME}")

if(EMSCRIPTEN)
  return()
endif()

add_custom_target(release
    COMMAND ${CMAKE_SOURCE_DIR}/tools/scripts/release.sh
    USES_TERMINAL VERBATIM)

set(RELEASE_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(RELEASE_NAME ${PACKAGE_NAME}-${PROJECT_VERSION})
# The processor as Linux names it in archives (x86_64), and as Debian names it in packages (amd64).
execute_process(COMMAND uname -m OUTPUT_VARIABLE RELEASE_MACHINE OUTPUT_STRIP_TRAILING_WHITESPACE)
set(RELEASE_LINUX_TARBALL ${RELEASE_NAME}-linux-${RELEASE_MACHINE}.tar.gz)
set(RELEASE_LINUX_TARBALL_COMMAND ${CMAKE_SOURCE_DIR}/tools/release/make_linux_tarball.sh ${CMAKE_BINARY_DIR})
add_custom_target(release_files)

find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  set(release_tools ${CMAKE_SOURCE_DIR}/tools/release)
  set(RELEASE_DOS_ZIP_COMMAND ${Python3_EXECUTABLE} ${release_tools}/make_dos_zip.py
      --version ${PROJECT_VERSION} --dos-dir ${CMAKE_BINARY_DIR}/dos)
  set(RELEASE_WEB_ZIP_COMMAND ${Python3_EXECUTABLE} ${release_tools}/make_web_zip.py --web-dir ${CMAKE_BINARY_DIR}/web)
  set(RELEASE_ONE_FILE_PAGE_COMMAND ${Python3_EXECUTABLE} ${release_tools}/make_one_file_page.py
      --web-dir ${CMAKE_BINARY_DIR}/web)
else()
  message(STATUS "python3 not found: the DOS archive and the web page's files of the release are left out")
endif()

# The targets, once every part of the build has its own: run at the end of
# the top folder.
function(release_file_targets)
  # The installed tree, as an archive and as a Debian package.
  add_custom_target(release_linux_tarball
      COMMAND ${RELEASE_LINUX_TARBALL_COMMAND} ${RELEASE_DIST_DIR}/${RELEASE_LINUX_TARBALL}
      VERBATIM)
  add_dependencies(release_linux_tarball launcher recorder host_folder intro_song)
  foreach(part manual_pages package_changelog)
    if(TARGET ${part})
      add_dependencies(release_linux_tarball ${part})
    endif()
  endforeach()
  add_custom_target(release_deb
      COMMAND ${CMAKE_CPACK_COMMAND} -G DEB -B ${CMAKE_BINARY_DIR}/cpack
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/cpack/${RELEASE_DEB} ${RELEASE_DIST_DIR}/
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      VERBATIM)
  add_dependencies(release_deb release_linux_tarball)  # one after the other: both build what they install
  add_dependencies(release_files release_linux_tarball release_deb)

  # The video, where ffmpeg is installed.
  find_program(FFMPEG_PROGRAM ffmpeg)
  if(FFMPEG_PROGRAM)
    add_custom_target(release_video
        COMMAND ${CMAKE_SOURCE_DIR}/tools/video/make_video.sh -b ${CMAKE_BINARY_DIR} -n
                ${RELEASE_DIST_DIR}/${RELEASE_NAME}.mp4
        VERBATIM)
    add_dependencies(release_video recorder intro_song frames_to_rgb)
    add_dependencies(release_files release_video)
  else()
    message(STATUS "ffmpeg not found: the video is left out of the release's files")
  endif()

  if(NOT Python3_FOUND)
    return()
  endif()
  if(TARGET dos_launcher)
    add_custom_target(release_dos_zip
        COMMAND ${RELEASE_DOS_ZIP_COMMAND} --out ${RELEASE_DIST_DIR}/${RELEASE_NAME}-dos.zip
        VERBATIM)
    add_dependencies(release_dos_zip dos_launcher dos_intro dos_module)
    add_dependencies(release_files release_dos_zip)
  endif()
  if(TARGET web_page)
    add_custom_target(release_web_page
        COMMAND ${RELEASE_WEB_ZIP_COMMAND} --out ${RELEASE_DIST_DIR}/${RELEASE_NAME}-web.zip
        COMMAND ${RELEASE_ONE_FILE_PAGE_COMMAND} --out ${RELEASE_DIST_DIR}/${RELEASE_NAME}.html
        VERBATIM)
    add_dependencies(release_web_page web_page)
    add_dependencies(release_files release_web_page)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL release_file_targets)
