# Audits levels as puzzles: each must break no rule, so quorzel-levelcheck --audit prints nothing
# for it and exits with 0.
# The levels that pass today; widen the list as redesigned levels land.
set(levels 1-2 1-5 1-6 1-18 1-22
           2-3 2-4 2-5 2-6 2-7 2-8 2-9 2-25
           3-1 3-2 3-3 3-4 3-5 3-6 3-7 3-8 3-9 3-10 3-11 3-12 3-13 3-14 3-15 3-16 3-17 3-18 3-19
           3-20 3-21 3-22 3-23 3-24 3-25
           4-1 4-2 4-3 4-4 4-5 4-6 4-7 4-8 4-9 4-10 4-11 4-12 4-13 4-14 4-15 4-16 4-17 4-18 4-19 4-20
           4-21 4-22 4-23 4-24)
execute_process(COMMAND ${LEVELCHECK} --audit ${levels} OUTPUT_VARIABLE findings ERROR_VARIABLE figures
                RESULT_VARIABLE status)
message("${figures}")
if(NOT findings STREQUAL "" OR NOT status EQUAL 0)
  message(FATAL_ERROR "quorzel-levelcheck --audit exited with ${status}:\n${findings}")
endif()

# 1-1, as the catalogue gives it, has no designer's solution and is won untouched: each broken
# rule is one greppable line, and the exit status says so.
execute_process(COMMAND ${LEVELCHECK} --audit 1-1 OUTPUT_VARIABLE findings ERROR_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 1 OR NOT findings MATCHES "^1-1 audit untouched: won [^\n]+\n1-1 audit solution: [^\n]+\n$")
  message(FATAL_ERROR "1-1 audit exited with ${status}:\n${findings}")
endif()
