# burrow_bake_navmesh(<Scene> [SOURCE <scene.json>] [OUTPUT <file>] [DEPENDS <files or targets...>])
# Bakes the navmesh of a scene at build time into ${BURROW_CONTENT_DIR}/Scenes/<Scene>.navmesh
# (or OUTPUT). SOURCE defaults to content/Scenes/<Scene>.json; pass the generated file (and its
# generator target in DEPENDS) for a scene that a tool writes. Templates the scene uses are
# tracked through a depfile, so editing one re-bakes. Target: burrow_navmesh_<Scene>.
function(burrow_bake_navmesh scene)
  cmake_parse_arguments(ARG "" "SOURCE;OUTPUT" "DEPENDS" ${ARGN})
  if(NOT ARG_SOURCE)
    set(ARG_SOURCE ${CMAKE_SOURCE_DIR}/content/Scenes/${scene}.json)
  endif()
  if(NOT ARG_OUTPUT)
    set(ARG_OUTPUT ${BURROW_CONTENT_DIR}/Scenes/${scene}.navmesh)
  endif()
  set(depfile ${CMAKE_CURRENT_BINARY_DIR}/${scene}.navmesh.d)
  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND burrow_navbake_tool --scene ${ARG_SOURCE} --content ${CMAKE_SOURCE_DIR}/content
            --content ${BURROW_CONTENT_DIR} --out ${ARG_OUTPUT} --depfile ${depfile}
    DEPENDS burrow_navbake_tool ${ARG_SOURCE} ${ARG_DEPENDS}
    DEPFILE ${depfile}
    COMMENT "Baking the navmesh of ${scene}" VERBATIM)
  add_custom_target(burrow_navmesh_${scene} ALL DEPENDS ${ARG_OUTPUT})
endfunction()
