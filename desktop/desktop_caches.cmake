# The desktop learns of new file types, entries and icons from caches that
# its tools build; a package's own triggers do this for a packaged copy. A
# missing tool or a failed update leaves the desktop to find out later.
function(morvalet_update_desktop_caches share)
  find_program(update_mime update-mime-database)
  if(update_mime AND IS_DIRECTORY "${share}/mime/packages")
    execute_process(COMMAND ${update_mime} "${share}/mime" RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
  endif()
  find_program(update_desktop update-desktop-database)
  if(update_desktop AND IS_DIRECTORY "${share}/applications")
    execute_process(COMMAND ${update_desktop} -q "${share}/applications" RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
  endif()
  find_program(update_icons gtk-update-icon-cache)
  if(update_icons AND EXISTS "${share}/icons/hicolor/index.theme")
    execute_process(COMMAND ${update_icons} -q -t "${share}/icons/hicolor" RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
  endif()
endfunction()
