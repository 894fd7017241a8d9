# app_add_test(NAME SOURCES... LIBS ... [SUPPORT library]): one Qt Test executable per class,
# run offscreen, linked to the test support library (by default the one with the widget
# fixtures; the data-layer tests take testsupport_data, which links no widgets).
function(app_add_test name)
  cmake_parse_arguments(T "" "SUPPORT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SUPPORT)
    set(T_SUPPORT testsupport)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_SUPPORT} ${T_LIBS})
  # The support library's precompiled Qt headers serve its tests.
  target_precompile_headers(${name} REUSE_FROM ${T_SUPPORT})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false"
    TIMEOUT 300)
endfunction()
