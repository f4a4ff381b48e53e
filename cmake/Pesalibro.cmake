# Shared build helpers.

function(pesalibro_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# pesalibro_add_test(NAME tst_x SOURCES a.cpp LIBS lib1 lib2 [GUI])
# Every test runs headless, on the offscreen platform. GUI tests drive windows: they get the
# doubles of the program's seams and the guard that restores them (tests/common).
function(pesalibro_add_test)
    cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    if(T_GUI)
        target_link_libraries(${T_NAME} PRIVATE pesalibro_test_common)
    endif()
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    pesalibro_warnings(${T_NAME})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_LOGGING_RULES=*.debug=false"
        TIMEOUT 300)
endfunction()
