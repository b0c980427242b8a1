# Compresses a file the way Debian wants documents and man pages: gzip -9 with no name or time
# stamp in the header, so the bytes depend on the content alone.
#   cmake -DGZIP=... -DINPUT=file -DOUTPUT=file.gz -P Gzip.cmake
execute_process(COMMAND ${GZIP} -9 -n -c ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE failed)
if(failed)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "cannot compress ${INPUT}")
endif()
