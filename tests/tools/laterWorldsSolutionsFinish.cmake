# Plays the designed levels of worlds 3 and 4 through quorzel-levelcheck twice: with their
# designer's solutions each must be won with at least one star (4-24 by ending the game), and
# untouched none may be won.
set(levels 3-1 3-2 3-3 4-24)
execute_process(COMMAND ${LEVELCHECK} ${levels} OUTPUT_VARIABLE solved RESULT_VARIABLE status)
execute_process(COMMAND ${LEVELCHECK} --solution "" ${levels} OUTPUT_VARIABLE untouched RESULT_VARIABLE untouchedStatus)
message("${solved}${untouched}")
if(NOT status EQUAL 0 OR NOT untouchedStatus EQUAL 0)
  message(FATAL_ERROR "quorzel-levelcheck exited with ${status} and ${untouchedStatus}")
endif()
foreach(level IN LISTS levels)
  if(NOT solved MATCHES "(^|\n)${level} finished=true score=[0-9]+ stars=[1-3] frames=[0-9]+\n")
    message(FATAL_ERROR "${level} is not won by its designer's solution")
  endif()
  if(NOT untouched MATCHES "(^|\n)${level} finished=false ")
    message(FATAL_ERROR "${level} is won untouched")
  endif()
endforeach()
