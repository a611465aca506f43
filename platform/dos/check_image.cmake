# Reports a .COM image's size and its segment's layout, and fails (removing
# the image) when the image is larger than DOS loads into one segment.
# Inputs: IMAGE, ELF, LIMIT, NM.
file(SIZE ${IMAGE} size)
get_filename_component(name ${IMAGE} NAME)

execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_failed)
set(layout "")
if(NOT nm_failed)
  foreach(symbol __bss_end __init_array_start __init_array_end stack_top)
    string(REGEX MATCH "([0-9a-fA-F]+) [A-Za-z] ${symbol}\n" found "${symbols}")
    if(found)
      math(EXPR ${symbol} "0x${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(DEFINED __bss_end AND DEFINED stack_top)
    math(EXPR stack_room "${stack_top} - ${__bss_end}")
    math(EXPR data_end "${__bss_end}" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR constructors "(${__init_array_end} - ${__init_array_start}) / 4")
    set(layout ", data up to ${data_end}, ${stack_room} bytes left for the stack, ${constructors} static constructors")
  endif()
endif()

message(STATUS "${name}: ${size} of ${LIMIT} bytes${layout}")
if(size GREATER LIMIT)
  file(REMOVE ${IMAGE})
  message(FATAL_ERROR "${name} is ${size} bytes, more than the ${LIMIT} a .COM image may have")
endif()
