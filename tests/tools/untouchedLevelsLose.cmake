# Plays the levels whose grids are ours without moving a block: none may finish, or the level
# would be no puzzle.
set(levels 1-13 1-14 1-15 1-17 1-18 1-19 1-20 1-24 2-1 2-3 2-4 2-5 2-6 2-7 2-8 2-9 2-10 2-11 2-12 2-13 2-14 2-18 2-20 2-21 2-22 2-23 2-24 2-25
           3-1 3-2 3-3 3-4 3-5 3-6 3-7 3-8 3-9
           4-17 4-18 4-21 4-22 4-23
           4-24)
execute_process(COMMAND ${LEVELCHECK} --solution "" ${levels} OUTPUT_VARIABLE results RESULT_VARIABLE status)
message("${results}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quorzel-levelcheck exited with ${status}")
endif()
foreach(level IN LISTS levels)
  if(NOT results MATCHES "(^|\n)${level} finished=false ")
    message(FATAL_ERROR "${level} is won without moving a block")
  endif()
endforeach()
