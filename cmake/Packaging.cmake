# The expansion archive: assets/packaged/ packed into build/doorsight.obb, a real zip archive the
# app reads its packaged data from.
add_executable(doorsight-pack tools/pack/PackArchive.cpp)
target_link_libraries(doorsight-pack PRIVATE doorsight_platform)

file(GLOB_RECURSE packaged_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/packaged/*)
set(DOORSIGHT_EXPANSION_FILE ${CMAKE_BINARY_DIR}/doorsight.obb)
add_custom_command(
  OUTPUT ${DOORSIGHT_EXPANSION_FILE}
  COMMAND doorsight-pack ${DOORSIGHT_EXPANSION_FILE} ${CMAKE_SOURCE_DIR}/assets/packaged
  DEPENDS doorsight-pack ${packaged_files}
  COMMENT "Packing assets/packaged into doorsight.obb")
add_custom_target(expansion-archive ALL DEPENDS ${DOORSIGHT_EXPANSION_FILE})

target_compile_definitions(doorsight_app PRIVATE DOORSIGHT_EXPANSION_FILE="${DOORSIGHT_EXPANSION_FILE}")
