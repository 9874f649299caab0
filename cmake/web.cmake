# The web bundle: pelmora.js, pelmora.wasm and pelmora.data (the tables and the
# font, unpacked at /assets) with our page, manifest, service worker and icons,
# as static files in ${PELMORA_WEB_DIR}.
#
# Included by platform.cmake in the web build. Also run as a script
# (cmake -DWEB_DIR=... -DTEMPLATE=... -P web.cmake) to write the service worker
# with the bundle's file list and a version digest of their contents.

if(CMAKE_SCRIPT_MODE_FILE)
  file(GLOB_RECURSE bundle RELATIVE ${WEB_DIR} ${WEB_DIR}/*)
  list(REMOVE_ITEM bundle sw.js)
  list(SORT bundle)
  set(digests "")
  set(names "\"./\"")
  foreach(f ${bundle})
    file(SHA256 ${WEB_DIR}/${f} h)
    string(APPEND digests "${f} ${h}\n")
    string(APPEND names ", \"${f}\"")
  endforeach()
  string(SHA256 version "${digests}")
  string(SUBSTRING ${version} 0 16 version)
  file(READ ${TEMPLATE} worker)
  string(REPLACE "@PELMORA_BUNDLE_VERSION@" "${version}" worker "${worker}")
  string(REPLACE "@PELMORA_BUNDLE_FILES@" "${names}" worker "${worker}")
  set(old "")
  if(EXISTS ${WEB_DIR}/sw.js)
    file(READ ${WEB_DIR}/sw.js old)
  endif()
  if(NOT old STREQUAL worker)
    file(WRITE ${WEB_DIR}/sw.js "${worker}")
  endif()
  return()
endif()

set(PELMORA_WEB_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the web bundle is written")

if(NOT TARGET pelmora_font)
  include(${CMAKE_CURRENT_LIST_DIR}/font.cmake)
endif()

# The renderer includes stb's headers by bare name, as on the desktop; this
# folder holds only them, so the sysroot still sees nothing else of /usr/include.
target_include_directories(pelmora_platform SYSTEM PUBLIC ${PELMORA_STB_DIR}/stb)

file(GLOB PELMORA_WEB_TABLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Csv/*.csv)
add_dependencies(pelmora pelmora_assets pelmora_font)
set_target_properties(pelmora PROPERTIES
  OUTPUT_NAME pelmora
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${PELMORA_WEB_DIR}
  LINK_DEPENDS "${PELMORA_WEB_TABLES};${PELMORA_FONT_FILE}")
target_link_options(pelmora PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  # The page script reads the filesystem for shared pictures.
  -sFORCE_FILESYSTEM=1
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/assets/Csv@/assets/Csv"
  "SHELL:--preload-file ${PELMORA_FONT_DIR}@/assets/fonts")

# The page's own files, and the font's licence beside the page as well as in
# the data file: it travels with the font. Runs on every build (cheap copies);
# the service worker is rewritten only when the bundle changed.
set(PELMORA_WEB_SOURCE ${CMAKE_SOURCE_DIR}/web)
add_custom_target(pelmora_web_bundle ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PELMORA_WEB_DIR}/icons ${PELMORA_WEB_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${PELMORA_WEB_SOURCE}/index.html ${PELMORA_WEB_SOURCE}/page.js ${PELMORA_WEB_SOURCE}/manifest.webmanifest
          ${PELMORA_WEB_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${PELMORA_WEB_SOURCE}/icons/icon-180.png ${PELMORA_WEB_SOURCE}/icons/icon-192.png
          ${PELMORA_WEB_SOURCE}/icons/icon-512.png ${PELMORA_WEB_SOURCE}/icons/icon-maskable-512.png
          ${PELMORA_WEB_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${PELMORA_FONT_DIR}/IPA_Font_License_Agreement_v1.0.txt ${PELMORA_FONT_DIR}/pelmora-gothic.README.txt
          ${PELMORA_WEB_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${PELMORA_WEB_DIR} -DTEMPLATE=${PELMORA_WEB_SOURCE}/sw.js
          -P ${CMAKE_CURRENT_LIST_DIR}/web.cmake
  COMMENT "Web bundle in ${PELMORA_WEB_DIR}"
  VERBATIM)
add_dependencies(pelmora_web_bundle pelmora pelmora_font)
