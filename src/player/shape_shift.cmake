# Shape-shifting, the dissolve effects, the heart and trigger zones (included by CMakeLists.txt).
target_sources(burrow_battle PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/heart_light.cpp
  ${CMAKE_CURRENT_LIST_DIR}/heart_light_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/melt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/melt_materials.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shape_shift.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shape_shift_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shape_shift_trigger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trigger.cpp
)
