# Sources built from readable files in the tree. Included by the top-level
# CMakeLists once halvane_core exists; run with -P it embeds one file.

if(CMAKE_SCRIPT_MODE_FILE)
  # Writes the text of IN into OUT as a C++ raw string literal named NAME.
  file(READ ${IN} content)
  file(WRITE ${OUT}
    "// Built from ${IN}; edit that file, not this one.\n"
    "constexpr char ${NAME}[] = R\"source(${content})source\";\n")
  return()
endif()

set(HALVANE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${HALVANE_GENERATED_DIR})

# The font's glyphs, read at compile time by src/ui/font_table.cpp.
add_custom_command(
  OUTPUT ${HALVANE_GENERATED_DIR}/font_glyphs.inc
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/src/ui/font_glyphs.txt
          -DOUT=${HALVANE_GENERATED_DIR}/font_glyphs.inc -DNAME=kGlyphSource
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${CMAKE_SOURCE_DIR}/src/ui/font_glyphs.txt ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Embedding the font glyphs"
  VERBATIM)
target_sources(halvane_core PRIVATE ${HALVANE_GENERATED_DIR}/font_glyphs.inc)
