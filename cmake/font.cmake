# The game's font: IPA Gothic cut down at build time to the characters the
# data tables and the sources can show, so that the web bundle stays small.
# Writes ${PELMORA_FONT_DIR}/pelmora-gothic.ttf with its licence and README.
# Include after the engine library is defined.

set(PELMORA_ROOT_DIR ${CMAKE_CURRENT_LIST_DIR}/..)
set(PELMORA_FONT_SOURCE /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf CACHE FILEPATH "Font the game's glyphs are taken from")
set(PELMORA_FONT_LICENCE /usr/share/doc/fonts-ipafont-gothic/copyright CACHE FILEPATH "Licence text of that font (a Debian copyright file or the licence itself)")
set(PELMORA_FONT_DIR ${CMAKE_BINARY_DIR}/assets/fonts)
set(PELMORA_FONT_FILE ${PELMORA_FONT_DIR}/pelmora-gothic.ttf)

# The web build reads stb_truetype from its own folder: emscripten's sysroot
# does not see /usr/include.
target_include_directories(pelmora_engine SYSTEM PRIVATE /usr/include/stb)

# A Python that has fontTools: Debian's, which a virtual environment on PATH
# may hide.
if(NOT PELMORA_FONT_PYTHON)
  find_program(PELMORA_PYTHON_SYSTEM python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(PELMORA_PYTHON_PATH python3)
  foreach(candidate ${PELMORA_PYTHON_SYSTEM} ${PELMORA_PYTHON_PATH})
    execute_process(COMMAND ${candidate} -c "import fontTools.subset"
                    RESULT_VARIABLE fonttools_missing OUTPUT_QUIET ERROR_QUIET)
    if(fonttools_missing EQUAL 0)
      set(PELMORA_FONT_PYTHON ${candidate} CACHE FILEPATH "Python with fontTools, for the font subset")
      break()
    endif()
  endforeach()
endif()

if(PELMORA_FONT_PYTHON AND EXISTS ${PELMORA_FONT_SOURCE})
  file(GLOB PELMORA_FONT_TABLES CONFIGURE_DEPENDS ${PELMORA_ROOT_DIR}/assets/Csv/*.csv)
  set(PELMORA_FONT_TEXTS)
  foreach(dir game scene app)
    foreach(ext cpp cc h hpp inc)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PELMORA_ROOT_DIR}/${dir}/*.${ext})
      list(APPEND PELMORA_FONT_TEXTS ${found})
    endforeach()
  endforeach()

  add_custom_command(
    OUTPUT ${PELMORA_FONT_FILE}
           ${PELMORA_FONT_DIR}/IPA_Font_License_Agreement_v1.0.txt
           ${PELMORA_FONT_DIR}/pelmora-gothic.README.txt
    COMMAND ${PELMORA_FONT_PYTHON} ${PELMORA_ROOT_DIR}/tools/subset_font.py
            --root ${PELMORA_ROOT_DIR} --out-dir ${PELMORA_FONT_DIR}
            --font ${PELMORA_FONT_SOURCE} --licence ${PELMORA_FONT_LICENCE}
    DEPENDS ${PELMORA_ROOT_DIR}/tools/subset_font.py ${PELMORA_FONT_SOURCE} ${PELMORA_FONT_LICENCE}
            ${PELMORA_FONT_TABLES} ${PELMORA_FONT_TEXTS}
    COMMENT "Subsetting the game font"
    VERBATIM)
  add_custom_target(pelmora_font ALL DEPENDS ${PELMORA_FONT_FILE})
  set(PELMORA_FONT_SUBSET ON)
else()
  message(WARNING "No Python with fontTools or no ${PELMORA_FONT_SOURCE}: the game font is not subset; "
                  "the game falls back to the system's IPA Gothic")
  add_custom_target(pelmora_font)
endif()
