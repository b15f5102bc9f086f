# Run after the page is linked (cmake -DDIR=<build-web> -DPAGE=<web/index.html> -P WebPublish.cmake):
# the app's three files get a copy named after their content (doorsight.<hash>.wasm), which a
# browser may keep for good, each with a gzip copy beside it that scripts/serve.py sends to a browser
# that takes it; index.html names those files and their sizes (its loader shows the bytes loaded and
# tells a missing or cut-short file). Copies of earlier builds are removed.
cmake_minimum_required(VERSION 3.25)
foreach(var DIR PAGE)
  if(NOT ${var})
    message(FATAL_ERROR "WebPublish.cmake needs -D${var}=...")
  endif()
endforeach()
find_program(GZIP gzip REQUIRED)

set(files "")
set(current "")
foreach(ext js wasm data)
  set(source "${DIR}/doorsight.${ext}")
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "${source} is missing: the page's link did not finish")
  endif()
  file(SHA256 "${source}" hash)
  string(SUBSTRING "${hash}" 0 16 hash)
  set(name "doorsight.${hash}.${ext}")
  file(SIZE "${source}" size)
  if(NOT EXISTS "${DIR}/${name}.gz")
    # written beside and renamed, so that a stopped build leaves no half file under the final name
    file(COPY_FILE "${source}" "${DIR}/${name}.part")
    execute_process(COMMAND "${GZIP}" -9 -n -c "${DIR}/${name}.part" OUTPUT_FILE "${DIR}/${name}.gz.part"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip of ${source} failed")
    endif()
    file(RENAME "${DIR}/${name}.part" "${DIR}/${name}")
    file(RENAME "${DIR}/${name}.gz.part" "${DIR}/${name}.gz")
  endif()
  list(APPEND current "${name}" "${name}.gz")
  string(APPEND files "\"${ext}\": {\"name\": \"${name}\", \"size\": ${size}}, ")
endforeach()
string(REGEX REPLACE ", $" "" files "${files}")

file(GLOB earlier RELATIVE "${DIR}" "${DIR}/doorsight.*.*")
foreach(name ${earlier})
  if(name MATCHES "^doorsight\\.[0-9a-f]+\\.(js|wasm|data)(\\.gz)?(\\.part)?$" AND NOT name IN_LIST current)
    file(REMOVE "${DIR}/${name}")
  endif()
endforeach()

file(READ "${PAGE}" page)
string(REPLACE "@DOORSIGHT_FILES@" "{${files}}" page "${page}")
file(WRITE "${DIR}/index.html.part" "${page}")
file(RENAME "${DIR}/index.html.part" "${DIR}/index.html")
