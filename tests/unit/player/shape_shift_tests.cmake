# Shape-shifting, its effects, the heart and trigger zones (included by CMakeLists.txt).
burrow_add_test(shape_shift_rules_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/heart_light_rules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shape_shift_rules_test.cpp
  LIBS burrow_battle)
burrow_add_test(shape_shift_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/heart_light_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/melt_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shape_shift_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/trigger_test.cpp
  LIBS burrow_app_core burrow_battle burrow_shell burrow_engine)
target_include_directories(shape_shift_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit/shell)
# Offscreen: skips itself where no GL ES context can be made.
burrow_add_test(shape_shift_look_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shape_shift_look_test.cpp
  LIBS burrow_app_core burrow_battle burrow_test_offscreen)
target_compile_definitions(shape_shift_look_tests PRIVATE BURROW_SHOTS_DIR="${CMAKE_BINARY_DIR}/screenshots")
