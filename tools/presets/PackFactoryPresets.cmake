# Packs the factory presets into a zip with exactly the entries of ENTRIES_FILE, in its order.
# A line ending in "/" is a folder entry; zip, given a folder without -r, adds only the folder.
# Usage: cmake -DZIP_EXECUTABLE=... -DSOURCE_DIR=... -DENTRIES_FILE=... -DOUTPUT=... -P PackFactoryPresets.cmake
foreach(var ZIP_EXECUTABLE SOURCE_DIR ENTRIES_FILE OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

file(STRINGS "${ENTRIES_FILE}" entries)
list(LENGTH entries count)
if(count EQUAL 0)
    message(FATAL_ERROR "${ENTRIES_FILE} names no entries")
endif()

# zip updates an existing archive in place, which would keep its old order: start afresh.
file(REMOVE "${OUTPUT}")

# -X: no owner or extra time fields; -9: best compression; -q: quiet.
execute_process(COMMAND "${ZIP_EXECUTABLE}" -X -q -9 "${OUTPUT}" ${entries}
                WORKING_DIRECTORY "${SOURCE_DIR}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "zip failed (${result})")
endif()
