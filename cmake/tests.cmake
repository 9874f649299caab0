# Unit tests: every tests/**/*_test.cpp goes into one GoogleTest binary;
# scenario tests drive the built runner through scripts.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE TEST_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
add_executable(pelmora_tests ${TEST_SRC})
target_link_libraries(pelmora_tests PRIVATE pelmora_app GTest::gtest GTest::gtest_main)
target_compile_definitions(pelmora_tests PRIVATE
  PELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  PELMORA_BINARY="$<TARGET_FILE:pelmora>"
  PELMORA_PREFS_BINARY="$<TARGET_FILE:pelmora-prefs>")
add_dependencies(pelmora_tests pelmora pelmora-prefs)
gtest_discover_tests(pelmora_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "PELMORA_FONT=${PELMORA_FONT_FILE}")
add_dependencies(pelmora_tests pelmora_assets pelmora_font)

if(PELMORA_FONT_SUBSET)
  # Every character of the tables and of the sources' strings has a glyph: a
  # character the font lacks would be drawn as a box.
  add_test(NAME FontSubset.HasEveryCharacterTheGameShows
           COMMAND ${PELMORA_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/tools/subset_font.py
                   --root ${CMAKE_SOURCE_DIR} --check ${PELMORA_FONT_FILE})
endif()
