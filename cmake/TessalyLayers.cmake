# The layers, lowest first. Each is a static library that links only the ones below it, and
# cmake/CheckLayers.cmake fails the build when a source includes a header of a higher layer.
set(TESSALY_LAYERS platform foundation cipher database domain document presentation views reports shell)

# The folders the layers are made of.
set(TESSALY_LAYER_DIRS platform foundation pricing database domain document wizard presentation shell views reports)

# Path (from the source root) to layer: the first rule that matches wins. Window code lives in
# views/, reports/, shell/ and in every ui/ folder, wherever it is, in three layers: the views
# with the dialogs of the ui/ folders; the printed reports, which paint as the views do; the
# shell, which builds the main window out of both. A view reaches the main window only through
# views/IViewFrame.h. Of pricing/, the cipher and the price value types depend on nothing above
# foundation and sit below the catalogue, which reads enciphered prices by type; the security
# controller and the price list read the catalogue and sit with the domain. What a window shows
# (tree nodes, rows, geometry, report display lists) is computed in presentation/, which reads
# the document and never Qt.
set(TESSALY_LAYER_RULES
  "(^|/)ui/" views
  "^views/" views
  "^reports/" reports
  "^shell/" shell
  "^pricing/(CSecurity\\.(h|cpp)|_PRICE_TYPE\\.h|_CATEGORY_TYPE\\.h|CPriceEntry\\.h|CPriceAdjustment\\.h)$" cipher
  "^platform/" platform
  "^foundation/" foundation
  "^database/" database
  "^(domain|pricing)/" domain
  "^(document|wizard)/" document
  "^presentation/" presentation
)

# The layer of a path from the source root, or "" when no layer holds it.
function(tessaly_layer_of path out)
  set(_rules ${TESSALY_LAYER_RULES})
  list(LENGTH _rules _n)
  set(_i 0)
  while(_i LESS _n)
    list(GET _rules ${_i} _regex)
    math(EXPR _j "${_i} + 1")
    if(path MATCHES "${_regex}")
      list(GET _rules ${_j} _layer)
      set(${out} ${_layer} PARENT_SCOPE)
      return()
    endif()
    math(EXPR _i "${_i} + 2")
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()
