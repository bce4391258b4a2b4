# Finds the Debian packages the project builds on (installed by scripts/setup).
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  target_include_directories(SDL2::SDL2 INTERFACE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(SDL2::SDL2 INTERFACE ${SDL2_LIBRARIES})
endif()

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# Bullet's own headers do not build warning-free: include them as system headers.
add_library(Tiptoe::Bullet INTERFACE IMPORTED)
target_include_directories(Tiptoe::Bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(Tiptoe::Bullet INTERFACE ${BULLET_LINK_LIBRARIES})

find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(Tiptoe::Recast INTERFACE IMPORTED)
target_link_libraries(Tiptoe::Recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# Drawing: OpenGL 3.3 core through GLEW on the desktop; GL ES 3.0 in the browser (WebGL 2) and, with
# TIPTOE_GLES=ON, on the desktop too (the same renderer on the API phones and browsers have; only the
# renderer's own sources see the choice, see CMakeLists.txt).
option(TIPTOE_GLES "draw with OpenGL ES 3.0 instead of OpenGL 3.3 core" OFF)
add_library(Tiptoe::GL INTERFACE IMPORTED)
if(EMSCRIPTEN)
  target_link_options(Tiptoe::GL INTERFACE "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2")
elseif(TIPTOE_GLES)
  # GL ES 3 lives in libGLESv2 (there is no libGLESv3); the headers are GLES3/gl3.h.
  find_library(GLES_LIB GLESv2 REQUIRED)
  find_path(GLES_INCLUDE GLES3/gl3.h REQUIRED)
  target_include_directories(Tiptoe::GL INTERFACE ${GLES_INCLUDE})
  target_link_libraries(Tiptoe::GL INTERFACE ${GLES_LIB})
else()
  pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
  find_package(OpenGL REQUIRED)
  target_link_libraries(Tiptoe::GL INTERFACE PkgConfig::GLEW OpenGL::GL)
endif()

# libpng reads the sprite atlas a band of rows at a time (stb_image decodes only whole images).
find_package(PNG REQUIRED)

# stb ships as headers plus a Debian library that holds the implementations.
find_library(STB_LIB stb REQUIRED)
add_library(Tiptoe::stb INTERFACE IMPORTED)
target_link_libraries(Tiptoe::stb INTERFACE ${STB_LIB})
