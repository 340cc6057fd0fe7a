# The browser build's libraries: the same ones as on the desktop, compiled from Debian's
# source packages by scripts/web into BURROW_WEB_PREFIX, with the targets the modules link.
set(BURROW_WEB_PREFIX "" CACHE PATH "the dependency prefix scripts/web builds")
if(NOT IS_DIRECTORY "${BURROW_WEB_PREFIX}/include")
  message(FATAL_ERROR "BURROW_WEB_PREFIX (${BURROW_WEB_PREFIX}) has no include/: run scripts/web")
endif()
set(web_include ${BURROW_WEB_PREFIX}/include)
set(web_lib ${BURROW_WEB_PREFIX}/lib)

# Threads are emscripten's pthreads: -pthread on every object and on the link. Without them
# (a page served without cross-origin isolation has no shared memory) no thread can be made,
# and the engine does the loading thread's work on the page's.
option(BURROW_WEB_THREADS "the browser build with pthreads (the page must be cross-origin isolated)" ON)
set(web_thread_flags)
if(BURROW_WEB_THREADS)
  set(web_thread_flags -pthread)
else()
  # Told to the code, not found out: a std::async that cannot start its thread never returns
  # here (its state waits for a result on a condition variable that cannot block).
  add_compile_definitions(BURROW_NO_THREADS)
endif()
add_library(Threads::Threads INTERFACE IMPORTED)
set_target_properties(Threads::Threads PROPERTIES INTERFACE_COMPILE_OPTIONS "${web_thread_flags}"
  INTERFACE_LINK_OPTIONS "${web_thread_flags}")

# burrow_web_library(<target> <include dir> [<archive>...] [DEPS <targets>] [DEFS <definitions>])
function(burrow_web_library target include)
  cmake_parse_arguments(ARG "" "" "DEPS;DEFS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  set(archives)
  foreach(archive ${ARG_UNPARSED_ARGUMENTS})
    list(APPEND archives ${web_lib}/${archive})
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${include}"
    INTERFACE_LINK_LIBRARIES "${archives};${ARG_DEPS}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFS}")
endfunction()

burrow_web_library(ZLIB::ZLIB ${web_include} libz.a)
burrow_web_library(SDL2::SDL2 ${web_include}/SDL2 libSDL2.a)
burrow_web_library(SDL2_mixer::SDL2_mixer ${web_include}/SDL2 libSDL2_mixer.a DEPS SDL2::SDL2)
burrow_web_library(glm::glm ${web_include})
burrow_web_library(nlohmann_json::nlohmann_json ${web_include})
burrow_web_library(fmt::fmt ${web_include} DEFS FMT_HEADER_ONLY)
burrow_web_library(spdlog::spdlog ${web_include} DEPS fmt::fmt DEFS SPDLOG_FMT_EXTERNAL)
burrow_web_library(Freetype::Freetype ${web_include}/freetype2 libfreetype.a DEPS ZLIB::ZLIB)
burrow_web_library(SQLite::SQLite3 ${web_include} libsqlite3.a)
burrow_web_library(PkgConfig::LIBZIP ${web_include} libzip.a DEPS ZLIB::ZLIB)
burrow_web_library(PkgConfig::STB ${web_include}/stb)
burrow_web_library(recast_navigation ${web_include}/recastnavigation libDetourCrowd.a libDetour.a libRecast.a)
burrow_web_library(bullet_collision ${web_include}/bullet libBulletCollision.a libLinearMath.a)
# GL ES 3.0 is WebGL 2, which emscripten's own GL library provides.
add_library(PkgConfig::GLES INTERFACE IMPORTED)
set_target_properties(PkgConfig::GLES PROPERTIES INTERFACE_LINK_OPTIONS "-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2")

# tinygltf is a shared library on Debian; here its one implementation unit is ours.
add_library(burrow_tinygltf STATIC ${CMAKE_SOURCE_DIR}/cmake/web/tinygltf.cpp)
target_include_directories(burrow_tinygltf SYSTEM PUBLIC ${web_include} ${web_include}/stb)
target_link_libraries(burrow_tinygltf PUBLIC Threads::Threads)
add_library(TinyGLTF::TinyGLTF ALIAS burrow_tinygltf)

# libc++ 13 lacks <coroutine> and float from_chars: two small headers stand in.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/compat)
add_compile_options(${web_thread_flags} -fwasm-exceptions)
add_link_options(${web_thread_flags} -fwasm-exceptions)
