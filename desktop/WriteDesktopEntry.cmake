# Run when installing: writes the desktop entry with the installed program's
# full path, from the prefix of this install, straight into its place (under
# DESTDIR when set), so installing writes nothing into the build folder. Takes
# MORROWGATE_APP_ID, MORROWGATE_DESKTOP_TEMPLATE, and MORROWGATE_BINDIR and
# MORROWGATE_APPLICATIONS_DIR, each under the prefix unless absolute.

function(morrowgate_installed_path folder result)
  if(NOT IS_ABSOLUTE "${folder}")
    set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
  endif()
  set(${result} "${folder}" PARENT_SCOPE)
endfunction()
morrowgate_installed_path("${MORROWGATE_BINDIR}/morrowgate" program)
morrowgate_installed_path("${MORROWGATE_APPLICATIONS_DIR}/${MORROWGATE_APP_ID}.desktop" entry)

# Both keys are strings, where \ is written \\. TryExec takes the path as it
# is; Exec splits its value at blanks, so a path with a blank or another
# character it treats specially is quoted, with ", `, $ and \ escaped inside
# the quotes, before the string's own escaping.
string(REPLACE "\\" "\\\\" MORROWGATE_TRY_EXEC "${program}")
string(REPLACE "%" "%%" exec "${program}")
if(exec MATCHES "[^A-Za-z0-9/._+,:@=%-]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
set(MORROWGATE_EXEC "${exec}")

message(STATUS "Installing: $ENV{DESTDIR}${entry}")
configure_file("${MORROWGATE_DESKTOP_TEMPLATE}" "$ENV{DESTDIR}${entry}" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
