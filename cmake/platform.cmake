# Front-ends. One backend per binary: the native binary carries the desktop
# window and the headless runner; the web build carries the browser backend.

pel_sources(PLATFORM_COMMON_SRC engine/platform/common)
if(PELMORA_PLATFORM STREQUAL "web")
  pel_sources(PLATFORM_SRC engine/platform/web)
else()
  pel_sources(PLATFORM_SRC engine/platform/headless)
  if(PELMORA_GRAPHICS)
    pel_sources(PLATFORM_DESKTOP_SRC engine/platform/desktop)
    list(APPEND PLATFORM_SRC ${PLATFORM_DESKTOP_SRC})
  endif()
endif()

pel_sources(GFX_SRC engine/gfx)
add_library(pelmora_platform STATIC ${PLATFORM_COMMON_SRC} ${PLATFORM_SRC} ${GFX_SRC})
target_link_libraries(pelmora_platform PUBLIC pelmora_engine)

if(PELMORA_PLATFORM STREQUAL "web")
  target_compile_definitions(pelmora_platform PUBLIC PELMORA_WEB=1 PELMORA_GRAPHICS=1)
else()
  # The renderer and the offscreen context are in every native build, so that
  # the headless runner can render; the window and the sound device only with
  # PELMORA_GRAPHICS.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
  target_link_libraries(pelmora_platform PUBLIC PkgConfig::GLES)
  if(PELMORA_GRAPHICS)
    pkg_check_modules(GLFW3 REQUIRED IMPORTED_TARGET glfw3)
    pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
    target_link_libraries(pelmora_platform PUBLIC PkgConfig::GLFW3 PkgConfig::OPENAL)
    target_compile_definitions(pelmora_platform PUBLIC PELMORA_GRAPHICS=1)
  endif()
endif()
# Debian's stb headers are included by their bare names too; the folder holds
# nothing else, so emscripten may see it.
target_include_directories(pelmora_platform SYSTEM PUBLIC /usr/include/stb)

# The runner and the entry point live in app/; the store tool has its own folder.
pel_sources(APP_RUNNER_SRC app/runner app/autoplay)
add_library(pelmora_app STATIC ${APP_RUNNER_SRC})
target_link_libraries(pelmora_app PUBLIC pelmora_scene pelmora_platform)

target_compile_definitions(pelmora_app PRIVATE PELMORA_DEFAULT_ASSETS="${CMAKE_BINARY_DIR}/assets")

add_executable(pelmora app/main.cpp)
target_link_libraries(pelmora PRIVATE pelmora_app)

if(NOT PELMORA_PLATFORM STREQUAL "web")
  # The transfer code and the stored arrays are the game's own codec; the tool needs no more of the game.
  add_executable(pelmora-prefs app/prefs/main.cpp game/save/transfer_code.cpp game/save/pref_array.cpp)
  target_link_libraries(pelmora-prefs PRIVATE pelmora_engine)
endif()

if(PELMORA_PLATFORM STREQUAL "web")
  include(${CMAKE_CURRENT_LIST_DIR}/web.cmake)
endif()
