# Makes the manual's PDF with groff: cmake -DGROFF=... -DSOURCE=... -DOUTPUT=... -P make-manual.cmake
# (a script, so that groff's standard output goes to the file without a shell).
execute_process(
  COMMAND ${GROFF} -k -ms -Tpdf -dpaper=a4 -P-pa4 -ww ${SOURCE}
  OUTPUT_FILE ${OUTPUT}.part
  ERROR_VARIABLE warnings
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "groff could not make the manual (${result}): ${warnings}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
