# The browser page: doorsight.js + .wasm, the packaged files in doorsight.data, and index.html with
# its loader (cmake/WebPublish.cmake names the files after their content).
# The packaged files are the source assets, the native build's generated ones, its expansion archive
# and two system fonts, mounted where the app's compiled-in paths point.
set(native "${DOORSIGHT_NATIVE_BUILD}")
if(NOT EXISTS "${native}/doorsight.obb" OR NOT EXISTS "${native}/assets/templates/Catalogue.json")
  message(FATAL_ERROR "The page needs a native build's generated assets and expansion archive in '${native}': "
    "run `make build` first, or pass -DDOORSIGHT_NATIVE_BUILD=<that build>.")
endif()

target_compile_definitions(doorsight_app PRIVATE DOORSIGHT_EXPANSION_FILE="/doorsight.obb")

# The fonts of labels that name none or a system font, at the paths the app reads them from.
set(system_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(system_font_flags)
foreach(font ${system_fonts})
  list(APPEND system_font_flags "SHELL:--preload-file ${font}@${font}")
endforeach()

set(pre_js ${CMAKE_SOURCE_DIR}/web/doorsight-pre.js)
file(GLOB_RECURSE source_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
# SHELL: keeps each flag with its argument (options are otherwise de-duplicated one by one)
target_link_options(doorsight PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:--pre-js ${pre_js}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${native}/assets@/built-assets"
  "SHELL:--preload-file ${native}/doorsight.obb@/doorsight.obb"
  ${system_font_flags})
# the packed files change without any object file changing
set_target_properties(doorsight PROPERTIES LINK_DEPENDS
  "${pre_js};${native}/content.stamp;${native}/doorsight.obb;${source_assets};${system_fonts}")

# index.html and the hashed, compressed copies it names; cheap when nothing changed
add_custom_target(web-page ALL
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -DPAGE=${CMAKE_SOURCE_DIR}/web/index.html
          -P ${CMAKE_SOURCE_DIR}/cmake/WebPublish.cmake
  DEPENDS doorsight ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/cmake/WebPublish.cmake
  COMMENT "The page: index.html and the hashed, compressed copies of its files"
  VERBATIM)
