# The browser build's libraries, from the prefix that scripts/web-deps.sh makes (`make web-deps`
# prints its path). The same doorsight::deps target as natively, without threads and EGL: GL ES 3.0
# is WebGL 2, given by emscripten's link flags.
set(DOORSIGHT_WEB_PREFIX "" CACHE PATH "the prefix of the emscripten libraries (scripts/web-deps.sh --print-prefix)")
if(NOT DOORSIGHT_WEB_PREFIX OR NOT EXISTS "${DOORSIGHT_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "No web library prefix at '${DOORSIGHT_WEB_PREFIX}'. Run `make web-deps` and pass "
    "-DDOORSIGHT_WEB_PREFIX=$(scripts/web-deps.sh --print-prefix).")
endif()

# One imported static library per archive, each checked, so a missing one is named.
function(doorsight_web_library target archive)
  set(path "${DOORSIGHT_WEB_PREFIX}/lib/${archive}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing; rerun scripts/web-deps.sh.")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${path}"
    INTERFACE_INCLUDE_DIRECTORIES "${DOORSIGHT_WEB_PREFIX}/include" INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

doorsight_web_library(doorsight_web_zlib libz.a)
doorsight_web_library(doorsight_web_png libpng16.a doorsight_web_zlib)
doorsight_web_library(doorsight_web_jpeg libjpeg.a)
doorsight_web_library(doorsight_web_freetype libfreetype.a doorsight_web_zlib)
doorsight_web_library(doorsight_web_zip libzip.a doorsight_web_zlib)
doorsight_web_library(doorsight_web_sqlite libsqlite3.a)
doorsight_web_library(doorsight_web_deflate libdeflate.a)
doorsight_web_library(doorsight_web_sdl2 libSDL2.a)
doorsight_web_library(doorsight_web_icudata libicudata.a)
doorsight_web_library(doorsight_web_icuuc libicuuc.a doorsight_web_icudata)
doorsight_web_library(doorsight_web_icui18n libicui18n.a doorsight_web_icuuc)
# the native build links the target by this name
doorsight_web_library(yaml-cpp libyaml-cpp.a)
doorsight_web_library(re2 libre2.a)
set_property(TARGET doorsight_web_freetype APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
  "${DOORSIGHT_WEB_PREFIX}/include/freetype2")
set_property(TARGET doorsight_web_sdl2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
  "${DOORSIGHT_WEB_PREFIX}/include/SDL2")

add_library(doorsight_deps INTERFACE)
add_library(doorsight::deps ALIAS doorsight_deps)
target_link_libraries(doorsight_deps INTERFACE
  doorsight_web_icui18n doorsight_web_sqlite doorsight_web_png doorsight_web_jpeg doorsight_web_freetype doorsight_web_zip
  doorsight_web_sdl2 doorsight_web_deflate)
target_compile_definitions(doorsight_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
# glm, nlohmann, CLI and stb are links to the Debian headers
target_include_directories(doorsight_deps SYSTEM INTERFACE "${DOORSIGHT_WEB_PREFIX}/include"
  "${DOORSIGHT_WEB_PREFIX}/include/stb")
