# Unit tests: every tests/**/*_test.cpp goes into one GoogleTest binary;
# scenario tests drive the built runner through scripts.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE TEST_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
# The window test opens a real window: it has a small binary of its own, which
# tools/desktop-smoke runs under Xvfb without building the whole suite.
set(WINDOW_TEST_SRC ${CMAKE_SOURCE_DIR}/tests/engine/platform/desktop_window_test.cpp)
list(REMOVE_ITEM TEST_SRC ${WINDOW_TEST_SRC})
# The renderer's own test calls GL directly: a build without GL leaves it out
# (the picture tests find no offscreen context there and skip).
if(NOT PELMORA_GRAPHICS)
  list(REMOVE_ITEM TEST_SRC ${CMAKE_SOURCE_DIR}/tests/engine/gfx/render_test.cpp)
endif()
add_executable(pelmora_tests ${TEST_SRC})
target_link_libraries(pelmora_tests PRIVATE pelmora_app GTest::gtest GTest::gtest_main)
target_compile_definitions(pelmora_tests PRIVATE
  PELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  PELMORA_BINARY="$<TARGET_FILE:pelmora>"
  PELMORA_PREFS_BINARY="$<TARGET_FILE:pelmora-prefs>")
add_dependencies(pelmora_tests pelmora pelmora-prefs)
gtest_discover_tests(pelmora_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "PELMORA_FONT=${PELMORA_FONT_FILE}")
add_dependencies(pelmora_tests pelmora_assets pelmora_font)

if(PELMORA_GRAPHICS)
  add_executable(pelmora_window_test ${WINDOW_TEST_SRC})
  target_link_libraries(pelmora_window_test PRIVATE pelmora_platform GTest::gtest GTest::gtest_main)
  gtest_discover_tests(pelmora_window_test DISCOVERY_TIMEOUT 60)
endif()

if(PELMORA_FONT_SUBSET)
  # Every character of the tables and of the sources' strings has a glyph: a
  # character the font lacks would be drawn as a box.
  add_test(NAME FontSubset.HasEveryCharacterTheGameShows
           COMMAND ${PELMORA_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/tools/subset_font.py
                   --root ${CMAKE_SOURCE_DIR} --check ${PELMORA_FONT_FILE})
endif()

# The test sources compile in batches of a dozen: most of their cost is the
# same few headers (GoogleTest, the game world), parsed once a batch instead
# of once a file. A helper in an unnamed namespace must therefore have a name
# of its own across the batch: a clash shows as a redefinition.
set_target_properties(pelmora_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
if(PELMORA_SANITIZE)
  # The tests' own code is thin (the work is in the libraries, built at -O1):
  # unoptimised it still runs instrumented, and compiles in a third of the time.
  target_compile_options(pelmora_tests PRIVATE -O0)
endif()
