# Read by FreeType's configure (CMAKE_PROJECT_INCLUDE) from the copy web/deps.sh makes of this
# folder, with ftmodule.h in include/freetype/config/ beside it.

# The module list: this folder's ftmodule.h is found before FreeType's own.
include_directories(BEFORE "${CMAKE_CURRENT_LIST_DIR}/include")

# No zlib: it only serves WOFF and compressed PCF fonts, and the game reads plain TrueType. The
# options file is changed once FreeType's configure has written it.
function(holdvane_freetype_options)
  set(file "${PROJECT_BINARY_DIR}/include/freetype/config/ftoption.h")
  file(READ "${file}" text)
  string(REPLACE "\n#define FT_CONFIG_OPTION_USE_ZLIB\n" "\n/* #undef FT_CONFIG_OPTION_USE_ZLIB */\n" text "${text}")
  file(WRITE "${file}" "${text}")
endfunction()
cmake_language(DEFER CALL holdvane_freetype_options)
