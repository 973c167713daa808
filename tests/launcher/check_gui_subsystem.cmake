# Checks with objdump that a program is a windowed program without a console.
# Usage: cmake -DOBJDUMP=... -DFILE=... -P check_gui_subsystem.cmake
execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${FILE}")
endif()
if(NOT dump MATCHES "Subsystem[ \t]+0*2[ \t]")
    message(FATAL_ERROR "${FILE} is not a windowed program")
endif()
