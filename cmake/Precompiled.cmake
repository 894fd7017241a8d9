# Precompiled Qt headers: most of a source file's compile time is spent in Qt's headers, so
# each library compiles them once. ruvelo_precompile_qt(TARGET [WIDGETS] [TEST]).
function(ruvelo_precompile_qt target)
  cmake_parse_arguments(P "WIDGETS;TEST" "" "" ${ARGN})
  set(headers <QtCore/QtCore> <QtSql/QtSql>)
  if(P_WIDGETS)
    list(APPEND headers <QtGui/QtGui> <QtWidgets/QtWidgets>)
  endif()
  if(P_TEST)
    list(APPEND headers <QtTest/QtTest>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
