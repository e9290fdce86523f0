# Makes a manual page from its template and what the program's --help
# prints, so that the page shows the help as the program gives it.
#   cmake -DPROGRAM=<program> -DTEMPLATE=<page.1.in> -DOUTPUT=<page.1> -DVERSION=<version> -P manual_page.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help ended with ${status}: ${errors}")
endif()
string(REGEX REPLACE "\n+$" "" help "${help}")
# Kept as it is in a no-fill block: backslashes and hyphens escaped, and a
# line that would begin with a request character made plain text.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
set(MORVALET_HELP "${help}")
set(MORVALET_VERSION "${VERSION}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
