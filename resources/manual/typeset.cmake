# Typesets the manual: cmake -DGROFF=... -DSOURCE=Manual.ms -DOUTPUT=Manual.pdf -P typeset.cmake
execute_process(
    COMMAND "${GROFF}" -t -ms -Tpdf -dpaper=a4 -P-pa4 "${SOURCE}"
    OUTPUT_FILE "${OUTPUT}.part"
    ERROR_VARIABLE _warnings
    RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
    file(REMOVE "${OUTPUT}.part")
    message(FATAL_ERROR "groff failed (${_result}): ${_warnings}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
