# Records the intro's song as the launcher plays it on the virtual PC and
# draws the spectrogram of its first pass and the start of the loop.
#   cmake -DMODC=modc -DRECORDER=recorder -DINTRO=song_listening_intro.dat -DSOX=sox
#         -DMODULE=NOT_A_.MOD -DPICTURE=not_a_.png -DWORK=scratch-folder -P song_picture.cmake
foreach(v MODC RECORDER INTRO SOX MODULE PICTURE WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "song_picture.cmake needs -D${v}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${MODULE} ${WORK}/NOT_A_.MOD)

# Where the first pass ends, from the preview's count of the player's ticks.
execute_process(COMMAND ${MODC} render ${MODULE} -o ${WORK}/preview.wav --tail 0
                OUTPUT_VARIABLE preview RESULT_VARIABLE status)
string(REGEX MATCH "runs past its last position at ([0-9]+)" found "${preview}")
if(NOT status EQUAL 0 OR NOT found)
  message(FATAL_ERROR "modc render did not say where the song reaches its restart position:\n${preview}")
endif()
# The player starts about half a second into the recording; show 8 s of the loop.
math(EXPR shown_seconds "${CMAKE_MATCH_1} + 9")

execute_process(COMMAND ${RECORDER} --quiet --no-frames --folder ${WORK} --native-intro ${INTRO}
                        --out ${WORK}/rec --max-seconds 150
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the recorder ended with status ${status}")
endif()

execute_process(COMMAND ${SOX} ${WORK}/rec/audio.wav -n remix - trim 0 ${shown_seconds}
                        spectrogram -x 1200 -y 257 -z 80 -t "NOT_A_.MOD as the launcher plays it"
                        -c "first pass, then the loop from the restart position" -o ${PICTURE}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "sox ended with status ${status}")
endif()
message(STATUS "Drew ${PICTURE}: the first ${shown_seconds} s of the recording")
