# Real-mode .COM images made with the host's g++ in its -m16 mode. Include
# this file in a directory that holds only DOS targets: it clears the flags
# that the host build (or whoever configures it) gives every target there.
include_guard(DIRECTORY)

set(DOS_PLATFORM_DIR ${CMAKE_CURRENT_LIST_DIR})
# What DOS loads into one segment behind the 256-byte program segment prefix.
set(DOS_IMAGE_LIMIT 65280)

foreach(lang CXX ASM)
  set(CMAKE_${lang}_FLAGS "")
  foreach(config DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
    set(CMAKE_${lang}_FLAGS_${config} "")
  endforeach()
endforeach()
set(CMAKE_EXE_LINKER_FLAGS "")
foreach(config DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
  set(CMAKE_EXE_LINKER_FLAGS_${config} "")
endforeach()
foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES LINK_OPTIONS)
  set_property(DIRECTORY PROPERTY ${property} "")
endforeach()

# i386: g++'s default -m16 target would use later instructions (CMOV, SSE).
set(DOS_COMPILE_OPTIONS
    -m16 -march=i386 -Os -ffreestanding -fno-pic -fno-exceptions -fno-rtti
    -fno-asynchronous-unwind-tables -fomit-frame-pointer -fno-stack-protector
    -fno-threadsafe-statics
    -ffunction-sections -fdata-sections -Wall -Wextra)
set(DOS_LINK_OPTIONS
    -m16 -nostdlib -static -no-pie -T ${DOS_PLATFORM_DIR}/program.ld
    -Wl,--gc-sections -Wl,--orphan-handling=error -Wl,--build-id=none -Wl,--no-warn-rwx-segments)

# The hot paths, compiled for speed (-O2) where everything else is compiled
# for size: the timer interrupt's voice output, the wireframe's rotation and
# the interference's rows (-Os leaves their loop rolled). Chosen file by
# file from the DOSBox figures of handler_times.sh and frame_times.sh; in
# the other hot files -O2 gained nothing.
set(DOS_SPEED_SOURCES
    ${CMAKE_SOURCE_DIR}/launcher/player/voice_output.cpp
    ${CMAKE_SOURCE_DIR}/intro/gfx/rotation.cpp
    ${CMAKE_SOURCE_DIR}/intro/scenes/interference_scene.cpp)
# A moved file would silently lose its flag.
foreach(source ${DOS_SPEED_SOURCES})
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "DOS_SPEED_SOURCES names ${source}, which does not exist")
  endif()
endforeach()

# Compiles a target's sources the DOS way; C++-only options stay off assembly.
function(dos_compile_options target)
  target_compile_options(${target} PRIVATE
      $<IF:$<COMPILE_LANGUAGE:CXX>,${DOS_COMPILE_OPTIONS},-m16>)
  target_compile_definitions(${target} PRIVATE PLATFORM_DOS)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
endfunction()

# dos_program(<target> IMAGE <file> PARAGRAPHS <n> OUTPUT_DIR <dir> SOURCES ...)
# links SOURCES with the start-up and runtime into <dir>/<file>. The program
# refuses to start with less than <n> paragraphs of memory from its segment.
function(dos_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "IMAGE;PARAGRAPHS;OUTPUT_DIR" "SOURCES")
  set(elf ${CMAKE_CURRENT_BINARY_DIR}/${target}.elf)
  set(image ${arg_OUTPUT_DIR}/${arg_IMAGE})

  add_executable(${target}_elf ${arg_SOURCES} $<TARGET_OBJECTS:dos_runtime>)
  foreach(source ${arg_SOURCES})
    if(source IN_LIST DOS_SPEED_SOURCES)
      set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -O2)
    endif()
  endforeach()
  dos_compile_options(${target}_elf)
  target_link_options(${target}_elf PRIVATE ${DOS_LINK_OPTIONS}
      -Wl,--defsym=program_paragraphs=${arg_PARAGRAPHS} -Wl,-Map=${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  set_target_properties(${target}_elf PROPERTIES
      OUTPUT_NAME ${target} SUFFIX ".elf" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      LINK_DEPENDS ${DOS_PLATFORM_DIR}/program.ld)

  add_custom_command(OUTPUT ${image}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_OUTPUT_DIR}
      COMMAND ${CMAKE_OBJCOPY} -O binary ${elf} ${image}
      COMMAND ${CMAKE_COMMAND} -DIMAGE=${image} -DELF=${elf} -DLIMIT=${DOS_IMAGE_LIMIT}
              -DNM=${CMAKE_NM} -P ${DOS_PLATFORM_DIR}/check_image.cmake
      DEPENDS ${target}_elf ${DOS_PLATFORM_DIR}/check_image.cmake
      VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${image})
  # Where the image is, for users elsewhere: $<TARGET_PROPERTY:<target>,DOS_IMAGE>.
  set_target_properties(${target} PROPERTIES DOS_IMAGE ${image})
endfunction()
