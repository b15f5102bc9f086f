# Every library comes from a Debian package; scripts/setup.sh installs them. The browser build
# compiles them from Debian's sources (scripts/web-deps.sh).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(yaml-cpp REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(SQLite3 REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Freetype REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)
# the flow runner links the pattern library by this name, as it does yaml-cpp
add_library(re2 INTERFACE)
target_link_libraries(re2 INTERFACE PkgConfig::RE2)

add_library(doorsight_deps INTERFACE)
add_library(doorsight::deps ALIAS doorsight_deps)
target_link_libraries(doorsight_deps INTERFACE
  glm::glm nlohmann_json::nlohmann_json CLI11::CLI11 ICU::uc ICU::i18n SQLite::SQLite3 PNG::PNG ZLIB::ZLIB
  Freetype::Freetype Threads::Threads PkgConfig::LIBZIP PkgConfig::SDL2 PkgConfig::EGL PkgConfig::GLES PkgConfig::LIBDEFLATE)
target_compile_definitions(doorsight_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
target_include_directories(doorsight_deps INTERFACE /usr/include/stb)
