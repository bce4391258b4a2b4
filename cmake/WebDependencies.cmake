# The browser build's libraries: Debian's sources of SDL2, Bullet, Recast/Detour, SQLite, libpng and
# zlib built with emscripten by scripts/web into TIPTOE_WEB_PREFIX (outside the clone), and the
# headers of glm, nlohmann-json and stb. Each gets the target name the desktop's find_package gives.
set(TIPTOE_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the browser build's libraries")
if(NOT EXISTS "${TIPTOE_WEB_PREFIX}/include/SDL2/SDL.h")
  message(FATAL_ERROR "TIPTOE_WEB_PREFIX (${TIPTOE_WEB_PREFIX}) holds no browser libraries; build with scripts/web")
endif()
set(_web_inc "${TIPTOE_WEB_PREFIX}/include")
# The files the desktop build generates (the level scenes and their navigation meshes, from the
# desktop's level tools) are packed into the page at /generated, the game's second assets root.
set(TIPTOE_WEB_GENERATED_SOURCE "" CACHE PATH "The desktop build's generated assets folder, packed at /generated")
set(TIPTOE_GENERATED_ASSETS_DIR "/generated" CACHE PATH "The second assets root, inside the page")
set(_web_lib "${TIPTOE_WEB_PREFIX}/lib")

function(tiptoe_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  # Their headers are not ours to keep warning-free.
  target_include_directories(${name} SYSTEM INTERFACE ${L_INCLUDES})
  foreach(lib ${L_LIBS})
    target_link_libraries(${name} INTERFACE "${_web_lib}/lib${lib}.a")
  endforeach()
  if(L_OPTIONS)
    target_link_options(${name} INTERFACE ${L_OPTIONS})
  endif()
endfunction()

tiptoe_web_library(glm::glm INCLUDES ${_web_inc})
tiptoe_web_library(nlohmann_json::nlohmann_json INCLUDES ${_web_inc})
tiptoe_web_library(SQLite::SQLite3 INCLUDES ${_web_inc} LIBS sqlite3)
# SDL 2.26's JavaScript calls these two library functions, which emscripten leaves out unless asked.
# (The list is read from a file: CMake would double the dollar signs of their names.)
tiptoe_web_library(SDL2::SDL2 INCLUDES ${_web_inc} ${_web_inc}/SDL2 LIBS SDL2
  OPTIONS "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/SdlLibraryFunctions.json")
tiptoe_web_library(Tiptoe::Bullet INCLUDES ${_web_inc}/bullet LIBS BulletDynamics BulletCollision LinearMath)
tiptoe_web_library(Tiptoe::Recast INCLUDES ${_web_inc}/recastnavigation LIBS DetourCrowd Detour Recast)
tiptoe_web_library(ZLIB::ZLIB INCLUDES ${_web_inc} LIBS z)
tiptoe_web_library(PNG::PNG INCLUDES ${_web_inc} LIBS png16 z)
# WebGL 2 is GL ES 3.0; nothing of WebGL 1 is needed.
tiptoe_web_library(Tiptoe::GL OPTIONS "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")

# stb's implementations, which Debian ships compiled in its own library on the desktop.
add_library(tiptoe_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/StbImplementations.c)
target_include_directories(tiptoe_stb SYSTEM PUBLIC ${_web_inc})
target_compile_options(tiptoe_stb PRIVATE -w)
add_library(Tiptoe::stb ALIAS tiptoe_stb)

# The engine turns faults into exceptions that it logs at the hook boundary: the browser build
# catches them as the desktop does.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Our SDL is SDL 2 from its Debian source: emscripten's own SDL 1 headers stay off the include path.
add_compile_options("SHELL:-s USE_SDL=0")
# clang 14 with libc++ 13 warns that it takes the coroutine types from std::experimental, which is
# what that library has; and it does not know GCC's warning names in our pragmas.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)
add_link_options("SHELL:-s USE_SDL=0")
