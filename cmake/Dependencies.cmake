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

pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
find_package(OpenGL REQUIRED)
add_library(Tiptoe::GL INTERFACE IMPORTED)
target_link_libraries(Tiptoe::GL INTERFACE PkgConfig::GLEW OpenGL::GL)

# libpng reads the sprite atlas a band of rows at a time (stb_image decodes only whole images).
find_package(PNG REQUIRED)

# stb ships as headers plus a Debian library that holds the implementations.
find_library(STB_LIB stb REQUIRED)
add_library(Tiptoe::stb INTERFACE IMPORTED)
target_link_libraries(Tiptoe::stb INTERFACE ${STB_LIB})
