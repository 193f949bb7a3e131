# Checks that the built library exports its entry points (the four texts and the two over bytes) and nothing else, and that its SONAME
# carries the major version. Run as: cmake -DLIBRARY=<file> -DNM=<nm> -DREADELF=<readelf> -P CheckExports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(exported)
foreach(line ${lines})
  # "<address> <type> <name>[@@version]"; the version definition itself has type A.
  if(line MATCHES "^[0-9a-fA-F]+ ([A-Za-z]) ([^@ ]+)")
    if(NOT CMAKE_MATCH_1 STREQUAL "A")
      list(APPEND exported ${CMAKE_MATCH_2})
    endif()
  endif()
endforeach()
list(SORT exported)
set(expected CheckHash CheckVerify CheckVerifyBytes GenerateKey GetSignature GetSignatureBytes)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exported symbols are '${exported}', expected '${expected}'")
endif()

execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT dynamic MATCHES "Library soname: \\[libtabbyvale\\.so\\.1\\]")
  message(FATAL_ERROR "SONAME of ${LIBRARY} is not libtabbyvale.so.1")
endif()
