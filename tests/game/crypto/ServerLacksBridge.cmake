# Fails when the server executable carries any symbol of the client's run-time loaded signing bridge:
# the server signs through libtabbyvale directly and must never reach the bridge's loader.
# Run as: cmake -DNM=<nm> -DSERVER=<pawmark-server> -P ServerLacksBridge.cmake
execute_process(COMMAND ${NM} -C ${SERVER} OUTPUT_VARIABLE _symbols RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "nm could not read ${SERVER}")
endif()
string(REGEX MATCHALL "[^\n]*PawmarkCrypto[^\n]*" _bridge "${_symbols}")
if(_bridge)
  list(JOIN _bridge "\n" _lines)
  message(FATAL_ERROR "pawmark-server carries the client's signing bridge:\n${_lines}")
endif()
# The server must still carry its own signing code, so the check is reading the right executable.
if(NOT _symbols MATCHES "PawmarkServer::Signing")
  message(FATAL_ERROR "no server signing symbol in ${SERVER}: wrong executable or no symbols")
endif()
message(STATUS "pawmark-server carries no symbol of the signing bridge")
