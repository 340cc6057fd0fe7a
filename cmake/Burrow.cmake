# Helpers shared by the module CMakeLists files.
include(GoogleTest)

# burrow_add_subdirectories(<dir>...): add each listed folder that exists, so modules
# can land one at a time.
function(burrow_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# burrow_add_test(<name> SOURCES <files...> LIBS <targets...>): a GoogleTest executable
# whose cases CTest discovers when the tests run, not at build time.
function(burrow_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    BURROW_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    BURROW_CONTENT_DIR="${BURROW_CONTENT_DIR}")
  if(TARGET burrow)
    target_compile_definitions(${name} PRIVATE BURROW_BINARY="$<TARGET_FILE:burrow>")
    add_dependencies(${name} burrow)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${BURROW_TEST_PROPERTIES})
endfunction()

# Every test runs with the player's data folder pointed at a build folder that must stay
# empty: a test that forgets --prefs fails the suite instead of writing the player's store.
set(BURROW_TEST_USER_DATA ${CMAKE_BINARY_DIR}/test-user-data)
set(BURROW_TEST_PROPERTIES ENVIRONMENT "XDG_DATA_HOME=${BURROW_TEST_USER_DATA}" FIXTURES_REQUIRED player_store)

# burrow_bake_navmesh(<Scene> ...): bakes a scene's navmesh at build time (tools/navbake).
include(${CMAKE_SOURCE_DIR}/tools/navbake/BakeNavmesh.cmake OPTIONAL)

# burrow_generate_content(<target> TOOL <executable> [ARGS <args...>] OUTPUTS <files...>
#                         COMMENT <text>): runs one of the tools/ generators at build time; what it
# writes lands in the content root, never in the source tree.
function(burrow_generate_content target)
  cmake_parse_arguments(ARG "" "TOOL;COMMENT" "ARGS;OUTPUTS" ${ARGN})
  add_custom_command(OUTPUT ${ARG_OUTPUTS}
    COMMAND ${ARG_TOOL} ${ARG_ARGS}
    DEPENDS ${ARG_TOOL}
    COMMENT "${ARG_COMMENT}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUTS})
  # The browser build packs the content without building the game natively: it asks for all.
  set_property(GLOBAL APPEND PROPERTY BURROW_GENERATED_CONTENT ${target})
endfunction()
