# Converts one man page from scdoc source to troff, and compresses it (Gzip.cmake).
#   cmake -DSCDOC=... -DGZIP=... -DEPOCH=... -DINPUT=x.1.scd -DOUTPUT=x.1 -P ScdocPage.cmake
set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})  # scdoc writes this date into the page's title line
execute_process(COMMAND ${SCDOC} INPUT_FILE ${INPUT} OUTPUT_FILE ${OUTPUT} ERROR_VARIABLE problem
                RESULT_VARIABLE failed)
if(failed)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${INPUT}: ${problem}")
endif()
set(INPUT ${OUTPUT})
set(OUTPUT ${OUTPUT}.gz)
include(${CMAKE_CURRENT_LIST_DIR}/Gzip.cmake)
