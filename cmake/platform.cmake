# Front-ends. One backend per binary: the native binary carries the desktop
# window and the headless runner; the web build carries the browser backend.

pel_sources(PLATFORM_COMMON_SRC engine/platform/common)
if(PELMORA_PLATFORM STREQUAL "web")
  pel_sources(PLATFORM_SRC engine/platform/web)
elseif(PELMORA_GRAPHICS)
  pel_sources(PLATFORM_SRC engine/platform/desktop)
else()
  set(PLATFORM_SRC)
endif()

# The GL backend: engine/gfx's GL half (CMakeLists.txt lists it) and the
# offscreen context. A native build without graphics links stand-ins that
# never start instead, and no GL or EGL library.
set(PELMORA_GL ON)
if(NOT PELMORA_PLATFORM STREQUAL "web" AND NOT PELMORA_GRAPHICS)
  set(PELMORA_GL OFF)
endif()
if(PELMORA_GL)
  set(GL_BACKEND_SRC ${GFX_GL_SRC})
  if(NOT PELMORA_PLATFORM STREQUAL "web")
    pel_sources(GL_OFFSCREEN_SRC engine/platform/headless)
    list(APPEND GL_BACKEND_SRC ${GL_OFFSCREEN_SRC})
  endif()
else()
  pel_sources(GL_BACKEND_SRC engine/platform/none)
endif()
add_library(pelmora_gl STATIC ${GL_BACKEND_SRC})
target_link_libraries(pelmora_gl PUBLIC pelmora_engine)

add_library(pelmora_platform STATIC ${PLATFORM_COMMON_SRC} ${PLATFORM_SRC})
target_link_libraries(pelmora_platform PUBLIC pelmora_engine pelmora_gl)

if(PELMORA_PLATFORM STREQUAL "web")
  target_compile_definitions(pelmora_platform PUBLIC PELMORA_WEB=1 PELMORA_GRAPHICS=1)
elseif(PELMORA_GRAPHICS)
  # The renderer and the offscreen context, so that the headless runner of
  # this build can render; the window and the sound device.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
  target_link_libraries(pelmora_gl PUBLIC PkgConfig::GLES)
  pkg_check_modules(GLFW3 REQUIRED IMPORTED_TARGET glfw3)
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
  target_link_libraries(pelmora_platform PUBLIC PkgConfig::GLFW3 PkgConfig::OPENAL)
  target_compile_definitions(pelmora_platform PUBLIC PELMORA_GRAPHICS=1)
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
