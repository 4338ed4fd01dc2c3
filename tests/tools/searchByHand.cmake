# With --by-hand the arrangement searches are played by hand too. 3-2 has arrangements that win
# when placed but that a finger cannot lay out (its triangle stops short of a cell beside a fixed
# bumper): by hand they are no wins.
function(wins output)
  execute_process(COMMAND ${LEVELCHECK} ${ARGN} --random 200 --seed 1 3-2
                  OUTPUT_VARIABLE results ERROR_VARIABLE warnings RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "quorzel-levelcheck ${ARGN} exited with ${status}")
  endif()
  if(NOT results MATCHES "3-2 random \\(seed 1\\): ([0-9]+) of 200 won")
    message(FATAL_ERROR "no search line in:\n${results}")
  endif()
  set(${output} ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${output}_warnings "${warnings}" PARENT_SCOPE)
endfunction()
wins(placed)
wins(byHand --by-hand)
message("3-2 random wins: placed ${placed}, by hand ${byHand}")
if(NOT byHand LESS placed)
  message(FATAL_ERROR "by hand, arrangements a finger cannot lay out still won (${byHand} of ${placed})")
endif()
if(NOT byHand_warnings MATCHES "stopped at")
  message(FATAL_ERROR "the search was not played by hand:\n${byHand_warnings}")
endif()
