# Plays the levels of world 1 with their designer's solutions through quorzel-levelcheck: each must
# finish with at least one star.
set(levels 1-2 1-3 1-4 1-5 1-6 1-7 1-8 1-9 1-10 1-11 1-12 1-13 1-14 1-15 1-17 1-18 1-19 1-20 1-21 1-22
    1-24)
execute_process(COMMAND ${LEVELCHECK} ${levels} OUTPUT_VARIABLE results RESULT_VARIABLE status)
message("${results}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quorzel-levelcheck exited with ${status}")
endif()
foreach(level IN LISTS levels)
  if(NOT results MATCHES "(^|\n)${level} finished=true score=[0-9]+ stars=[1-3] frames=[0-9]+\n")
    message(FATAL_ERROR "${level} is not won by its designer's solution")
  endif()
endforeach()
