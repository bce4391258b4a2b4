# The browser build's page: tiptoe.js, tiptoe.wasm and tiptoe.data (the assets and the level
# tracks, packed) in <build>/site/, beside which scripts/web puts the page, the web app manifest,
# its icons and the service worker.
file(GLOB TIPTOE_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
add_executable(tiptoe ${TIPTOE_WEB_SOURCES})
target_link_libraries(tiptoe PRIVATE tiptoe_app)
set(TIPTOE_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set_target_properties(tiptoe PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TIPTOE_SITE_DIR})

# What the game reads at run time, at the paths it reads it from: /assets and the level tracks
# beside it in /content/levels (their sources, notes and solver records stay out).
file(GLOB_RECURSE TIPTOE_WEB_PACKED CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/content/levels/*.track)
# The text font comes from Debian's fonts-dejavu-core on the desktop; the page carries its own copy
# where the game looks first, in the assets' Fonts folder.
set(TIPTOE_WEB_FONTS_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where the DejaVu fonts the page packs are")
foreach(font DejaVuSans DejaVuSans-Bold)
  if(NOT EXISTS "${TIPTOE_WEB_FONTS_DIR}/${font}.ttf")
    message(FATAL_ERROR "${TIPTOE_WEB_FONTS_DIR}/${font}.ttf is missing (Debian's fonts-dejavu-core)")
  endif()
  list(APPEND TIPTOE_WEB_FONTS "SHELL:--preload-file ${TIPTOE_WEB_FONTS_DIR}/${font}.ttf@/assets/Fonts/${font}.ttf")
endforeach()
if(NOT EXISTS "${TIPTOE_WEB_GENERATED_SOURCE}/Scenes/Level 1.json")
  message(FATAL_ERROR "TIPTOE_WEB_GENERATED_SOURCE (${TIPTOE_WEB_GENERATED_SOURCE}) holds no compiled levels; "
                      "scripts/web builds them with the desktop's level tools first")
endif()
file(GLOB_RECURSE TIPTOE_WEB_GENERATED CONFIGURE_DEPENDS ${TIPTOE_WEB_GENERATED_SOURCE}/*)
list(APPEND TIPTOE_WEB_PACKED ${TIPTOE_WEB_GENERATED})
target_link_options(tiptoe PRIVATE ${TIPTOE_WEB_FONTS}
  "SHELL:--preload-file ${TIPTOE_WEB_GENERATED_SOURCE}@${TIPTOE_GENERATED_ASSETS_DIR}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/levels@/content/levels"
  "SHELL:--exclude-file *.lvl" "SHELL:--exclude-file *.md" "SHELL:--exclude-file ATTEMPTS" "SHELL:--exclude-file *.tmp"
  # The save lives in IndexedDB through IDBFS; no threads, so any static host serves the page.
  "SHELL:-s FORCE_FILESYSTEM=1" -lidbfs.js
  "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=64MB"
  "SHELL:-s ENVIRONMENT=web" "SHELL:-s EXIT_RUNTIME=0"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS']")
set_property(TARGET tiptoe APPEND PROPERTY LINK_DEPENDS ${TIPTOE_WEB_PACKED})
