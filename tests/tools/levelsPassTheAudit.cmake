# Audits levels as puzzles: each must break no rule, so quorzel-levelcheck --audit prints nothing
# for it and exits with 0.
# The levels that pass today; widen the list as redesigned levels land.
set(levels 1-2 1-5 1-6 1-18 1-22)
execute_process(COMMAND ${LEVELCHECK} --audit ${levels} OUTPUT_VARIABLE findings ERROR_VARIABLE figures
                RESULT_VARIABLE status)
message("${figures}")
if(NOT findings STREQUAL "" OR NOT status EQUAL 0)
  message(FATAL_ERROR "quorzel-levelcheck --audit exited with ${status}:\n${findings}")
endif()
