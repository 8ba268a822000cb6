# Runs the layer check on a small tree and expects exactly the upward includes it holds to be
# reported: by folder, by the file rule that splits pricing/, through a path beside the file,
# from a core folder into its ui/ folder, and between the window folders (views < reports < shell,
# a ui/ folder and a views/ subfolder counting as views).
# Run as: cmake -DCHECK=<CheckLayers.cmake> -DFIXTURE=<tree> -P CheckLayersTest.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "The check passed a tree that includes upward:\n${out}")
endif()
set(expected
  "database/Upward.h (database) includes \"document/Doc.h\" (document)"
  "pricing/CSecurity.h (cipher) includes \"pricing/CSecurityCtr.h\" (domain)"
  "platform/Low.h (platform) includes \"../foundation/Log.h\" (foundation)"
  "wizard/Model.h (document) includes \"wizard/ui/Page.h\" (views)"
  "presentation/Nodes.h (presentation) includes \"views/View.h\" (views)"
  "wizard/ui/Page.h (views) includes \"shell/App.h\" (shell)"
  "views/Pane.h (views) includes \"shell/Frame.h\" (shell)"
  "views/Pane.h (views) includes \"reports/Report.h\" (reports)"
  "views/wizard/Page.h (views) includes \"shell/Frame.h\" (shell)"
  "reports/Report.h (reports) includes \"shell/Frame.h\" (shell)")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Not reported: ${line}\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "\\) includes \"" reports "${out}")
list(LENGTH reports n)
list(LENGTH expected want)
if(NOT n EQUAL want)
  message(FATAL_ERROR "Expected ${want} reports, got ${n}:\n${out}")
endif()
