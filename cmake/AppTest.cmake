# app_add_test(NAME SOURCES... LIBS ...): one Qt Test executable per class, run offscreen.
function(app_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test testsupport ${T_LIBS})
  # The test support library's precompiled Qt headers serve every test.
  target_precompile_headers(${name} REUSE_FROM testsupport)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false"
    TIMEOUT 300)
endfunction()
