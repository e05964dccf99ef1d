# lb_engine_module(<name> [DEPS targets...]) builds engine/<name>/*.cpp into engine_<name>.
function(lb_engine_module name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(engine_${name} STATIC ${sources})
        target_include_directories(engine_${name} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(engine_${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(engine_${name} INTERFACE)
        target_include_directories(engine_${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(engine_${name} INTERFACE ${ARG_DEPS})
    endif()
    set_property(GLOBAL APPEND PROPERTY LB_ENGINE_TARGETS engine_${name})
endfunction()

# lb_test(<name> SOURCES ... DEPS ...) adds a GoogleTest executable whose cases ctest runs one by one.
function(lb_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} lb_test_support GTest::gtest GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # The environment (offscreen video, dummy audio) comes from the test presets and scripts/test.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endfunction()

# lb_bench(<name> SOURCES ... DEPS ...) adds bench_<name>; ctest runs it once in its short mode.
function(lb_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(bench_${name} ${ARG_SOURCES})
    target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS})
    add_test(NAME bench_${name}_short COMMAND bench_${name} --short WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(bench_${name}_short PROPERTIES LABELS bench
        ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LB_CONTENT_DIR=${CMAKE_SOURCE_DIR}/content")
endfunction()

# lb_generated_content(<target> TOOL <exe> COMMAND ... [INPUTS files...] [NEEDED_BY targets...] [COMMENT text])
# runs a content generator of ours at build time. The step reruns when the tool or an input changes (a
# stamp file records the last run); the targets that load what it writes, defined later, wait for it.
function(lb_generated_content target)
    cmake_parse_arguments(ARG "" "TOOL;COMMENT" "COMMAND;INPUTS;NEEDED_BY" ${ARGN})
    set(stamp ${CMAKE_BINARY_DIR}/${ARG_TOOL}.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${ARG_COMMAND}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${ARG_TOOL} ${ARG_INPUTS}
        COMMENT "${ARG_COMMENT}")
    add_custom_target(${target} ALL DEPENDS ${stamp})
    if(ARG_NEEDED_BY)
        # A deferred call reads its arguments when it runs: spell the names out now.
        list(JOIN ARG_NEEDED_BY " " needers)
        cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL \
                                  lb_wait_for_generated_content ${target} ${needers})")
    endif()
endfunction()

function(lb_wait_for_generated_content target)
    foreach(needer IN LISTS ARGN)
        if(TARGET ${needer})
            add_dependencies(${needer} ${target})
        endif()
    endforeach()
endfunction()
