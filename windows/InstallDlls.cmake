# Installs beside the program the DLLs it loads from the cross-built libraries,
# found from its imports and theirs, and strips them (their symbols serve only
# a debugger; libstdc++'s alone are 20 MB). The system's own DLLs (kernel32.dll
# and the like) are not among the libraries and stay out. Windows matches DLL
# names in any case, so they are matched here in lower case.
#   EXECUTABLE, DLL_FOLDER, DESTINATION, OBJDUMP, STRIP: set by the caller.

file(GLOB available RELATIVE "${DLL_FOLDER}" "${DLL_FOLDER}/*.dll")
foreach(dll IN LISTS available)
  string(TOLOWER "${dll}" key)
  set("file_of_${key}" "${dll}")
endforeach()

set(to_read "${EXECUTABLE}")
set(shipped "")
while(to_read)
  list(POP_FRONT to_read binary)
  execute_process(COMMAND "${OBJDUMP}" -p "${binary}" OUTPUT_VARIABLE imports
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\n]+" names "${imports}")
  foreach(line IN LISTS names)
    string(REGEX REPLACE "DLL Name: " "" name "${line}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" key)
    if(DEFINED "file_of_${key}")
      list(FIND shipped "${file_of_${key}}" seen)
      if(seen EQUAL -1)
        list(APPEND shipped "${file_of_${key}}")
        list(APPEND to_read "${DLL_FOLDER}/${file_of_${key}}")
      endif()
    endif()
  endforeach()
endwhile()

foreach(dll IN LISTS shipped)
  file(INSTALL "${DLL_FOLDER}/${dll}" DESTINATION "${DESTINATION}")
  execute_process(COMMAND "${STRIP}" --strip-unneeded "$ENV{DESTDIR}${DESTINATION}/${dll}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
