# What `cmake --install` puts under its prefix, as a Linux program is laid
# out, and the Debian package made of the same (CPack):
#   bin/pilmo-drask                  the window (the `launcher` of build/out)
#   bin/pilmo-drask-recorder         the recorder
#   share/pilmo-drask/               NOT_A_.MOD, pilmo.dat and LAUNCHER.COM: the
#                                    DOS folder the programs find from bin/
#   share/man/man6, man1             their manual pages, made from their --help
#   share/applications, metainfo     the desktop entry and its AppStream data
#   share/icons/hicolor/             the icon in the usual sizes
#   share/doc/pilmo-drask/           copyright (machine-readable) and changelog
# Nothing here holds a path of the prefix: the installed tree works from
# wherever it is unpacked.
set(APP_ID org.pilmodrask.PilmoDrask)
set(PACKAGE_MAINTAINER "the PILMO DRASK authors <authors@pilmodrask.org>")
set(share_dir share/${PACKAGE_NAME})  # PACKAGE_NAME: release.cmake's, as the release's files have it
set(doc_dir share/doc/${PACKAGE_NAME})
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(made ${CMAKE_BINARY_DIR}/packaging)

# The release's date: the commit's (SOURCE_DATE_EPOCH, as release.sh sets it,
# else the source's own commit), else now. The metainfo, the changelog and
# the manual pages carry it.
set(release_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(release_epoch STREQUAL "")
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE no_git ERROR_QUIET)
  if(NOT no_git AND top STREQUAL CMAKE_SOURCE_DIR)
    execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(release_epoch STREQUAL "")
  string(TIMESTAMP release_epoch "%s" UTC)
endif()
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${release_epoch})
string(TIMESTAMP RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP release_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
set(RELEASE_EPOCH ${release_epoch})

# The programs, under the names they have on a system where any word may be taken.
install(PROGRAMS $<TARGET_FILE:launcher> DESTINATION bin RENAME ${PACKAGE_NAME})
install(PROGRAMS $<TARGET_FILE:recorder> DESTINATION bin RENAME ${PACKAGE_NAME}-recorder)
set(INSTALLED_PROGRAMS bin/${PACKAGE_NAME} bin/${PACKAGE_NAME}-recorder)
# Stripped where asked (`cmake --install --strip`, the package), as
# install(TARGETS) would strip them, less what Debian's packages leave out too.
set(strip_options "--strip-unneeded --remove-section=.comment --remove-section=.note")
foreach(program ${INSTALLED_PROGRAMS})
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" ${strip_options}
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endforeach()

# Their folder: the three files DOS reads, as build/out holds them.
set(own_files ${OUTPUT_DIR}/NOT_A_.MOD ${OUTPUT_DIR}/pilmo.dat)
if(TARGET dos_launcher)
  list(APPEND own_files ${OUTPUT_DIR}/LAUNCHER.COM)
endif()
install(FILES ${own_files} DESTINATION ${share_dir})

# The manual pages, made from each program's own --help by help2man, under
# the name it is installed as: one text for both.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man_pages)
  foreach(page "launcher;${PACKAGE_NAME};6;a 1990s PC intro on a virtual PC, in a window with sound"
               "recorder;${PACKAGE_NAME}-recorder;1;record the PILMO DRASK intro's sound, pictures and card accesses")
    list(GET page 0 target)
    list(GET page 1 name)
    list(GET page 2 section)
    list(GET page 3 summary)
    set(as_installed ${made}/as_installed/${name})
    file(GENERATE OUTPUT ${as_installed}
         CONTENT "#!/bin/sh\n# ${name} as help2man sees it: the built program under its installed name.\n\"$<TARGET_FILE:${target}>\" \"$@\" | sed -e 's/^usage: ${target} /Usage: ${name} /' -e 's/^${target} /${name} /'\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(man ${made}/${name}.${section})
    add_custom_command(
      OUTPUT ${man}.gz
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${RELEASE_EPOCH}
              ${HELP2MAN} --no-info --section=${section} --name=${summary}
              --version-string=${PROJECT_VERSION} --include=${packaging}/man/${name}.h2m --output=${man} ${as_installed}
      COMMAND gzip -9nf ${man}
      DEPENDS ${target} ${packaging}/man/${name}.h2m
      COMMENT "Writing the manual page ${name}(${section})"
      VERBATIM)
    list(APPEND man_pages ${man}.gz)
    install(FILES ${man}.gz DESTINATION share/man/man${section})
  endforeach()
  add_custom_target(manual_pages ALL DEPENDS ${man_pages})
else()
  message(STATUS "help2man not found: the manual pages are left out of the install (tools/scripts/install-deps.sh installs it)")
endif()

# The desktop: the entry, its AppStream data and the icon (packaging/icons).
install(FILES ${packaging}/linux/${APP_ID}.desktop DESTINATION share/applications)
configure_file(${packaging}/linux/${APP_ID}.metainfo.xml.in ${made}/${APP_ID}.metainfo.xml @ONLY)
install(FILES ${made}/${APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${packaging}/icons/hicolor DESTINATION share/icons)
install(FILES ${packaging}/icons/${APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)

# The licences in Debian's machine-readable form, and the changelog a
# Debian package carries.
configure_file(${packaging}/debian/changelog.in ${made}/changelog @ONLY)
add_custom_command(
  OUTPUT ${made}/changelog.gz
  COMMAND gzip -9nkf ${made}/changelog
  DEPENDS ${made}/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${made}/changelog.gz)
install(FILES ${packaging}/debian/copyright ${made}/changelog.gz DESTINATION ${doc_dir})

# The Debian package: `cpack -G DEB` in the build folder (release.sh).
set(CPACK_PACKAGE_NAME ${PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the PILMO DRASK authors")
set(CPACK_PACKAGE_CONTACT ${PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_architecture
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(RELEASE_DEB ${PACKAGE_NAME}_${PROJECT_VERSION}_${deb_architecture}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_architecture})
set(CPACK_DEBIAN_FILE_NAME ${RELEASE_DEB})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "1990s PC intro with its music, on a virtual PC")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Six VGA scenes paced by the vertical retrace, with a module played on a GF1
sound card (a Gravis UltraSound): the title, a turning and morphing wireframe
beside a typed text, a spiral of flying pentagons, an interference pattern, a
plasma and an end picture, about 47 seconds in all.
.
The real-mode DOS programs run on a small virtual PC of their own, shown in a
window with sound (pilmo-drask); the recorder (pilmo-drask-recorder) writes a
run's sound, pictures and card accesses without a display. The DOS programs
themselves are in /usr/share/pilmo-drask, for an emulator or a real PC.")
include(CPack)
