# burrow_web_page(<target>): links the game as burrow.js/.wasm/.data beside the page (index.html);
# without threads as burrow-single.js/.wasm/.data.
# BURROW_WEB_CONTENT is a native build's content root; BURROW_WEB_FONT the bundled UI font.
set(BURROW_WEB_CONTENT "" CACHE PATH "the content root packed into burrow.data")
set(BURROW_WEB_FONT "" CACHE FILEPATH "the UI font packed beside the content")

function(burrow_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  if(BURROW_WEB_THREADS)
    # The loading thread and a bundle request: workers made before main, as a thread started
    # later would wait for the page to give the main thread back.
    target_link_options(${target} PRIVATE -sENVIRONMENT=web,worker -sPTHREAD_POOL_SIZE=3)
  else()
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${target}-single)
    target_link_options(${target} PRIVATE -sENVIRONMENT=web)
  endif()
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=256MB -sMAXIMUM_MEMORY=1GB
    -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=1
    -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,addRunDependency,removeRunDependency
    # SDL's audio resumes the page's AudioContext on the first touch through these (a file:
    # their names begin with a dollar, which no shell quoting gets through CMake and ninja).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${BURROW_WEB_CONTENT}@/content"
    "SHELL:--preload-file ${BURROW_WEB_FONT}@/fonts/burrow-ui.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html $<TARGET_FILE_DIR:${target}>/index.html)
endfunction()
