# Fails when a source file includes a layer above its own.
#   cmake -DSOURCE_DIR=<repo>/src -P IncludeLayers.cmake
#
# Over the platform, lowest first, each including only itself and what lies below it:
#   the app folders   catalogue (series, doors, their sizes), placement (the room's modes and the
#                     door in it), options (hardware, finishes, colours, opening options), shell
#                     (panels, start-up, small components), sharing (the configuration shared, kept
#                     and compared); where a lower one must ask a higher one, it declares a small
#                     seam that the higher one implements
#   host              what every front-end starts the app with: engine, graphics, input, the phone
#                     camera, the system's share sheet
#   flow              the flow runner, which drives the app as a user would
#   player            the front-ends and the command line; nothing includes it
# Inside the platform a folder includes only itself and the layers listed before it, lowest first:
#   math             vectors, rectangles, boxes, rays
#   core+reflection  the object model, the frame loop, log and files; copying an object copies its
#                    registered fields and scene data names component types, so objects and their
#                    reflection use each other
#   text, assets
#   font             one face per font file: metrics, layout and the glyph atlas, for the UI, the
#                    renderer and the lint alike (the atlas only places glyphs; render uploads them)
#   input, device, services, android
#   image, graphics, physics, camera, animation   (a mesh collider reads its mesh; a camera casts rays)
#   events, ui       (the UI hands the event system a UiRaycaster, so events never include ui)
#   ar, scene
#   capture, render  (the renderer is the FrameSource screen capture reads)
# Files directly in platform/ register and wire all of it and may include any folder.
# A new platform folder gets its place in this list before anything may include it.
cmake_minimum_required(VERSION 3.25)

set(platform_layers
  math core+reflection text assets font input device services android
  image graphics physics camera animation events ui ar scene capture render lint)
set(app_folders catalogue placement options shell sharing)
set(rank 1)
foreach(folder IN LISTS app_folders ITEMS host flow player)
  set(rank_of_${folder} ${rank})
  math(EXPR rank "${rank} + 1")
endforeach()

set(rank 0)
foreach(layer IN LISTS platform_layers)
  string(REPLACE "+" ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(rank_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()
set(rank_platform_root ${rank})

# The layer of a platform path's folder (platform/<folder>/...); the root files rank above all.
function(platform_rank parts out)
  list(LENGTH parts n)
  if(n LESS 3)
    set(${out} ${rank_platform_root} PARENT_SCOPE)
    return()
  endif()
  list(GET parts 1 folder)
  if(DEFINED rank_${folder})
    set(${out} ${rank_${folder}} PARENT_SCOPE)
  else()
    set(${out} "unknown:${folder}" PARENT_SCOPE)
  endif()
endfunction()

if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "SOURCE_DIR '${SOURCE_DIR}' is not a folder")
endif()
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(problems 0)
foreach(file IN LISTS files)
  string(REPLACE "/" ";" parts "${file}")
  list(GET parts 0 top)
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" target "${line}")
    string(REPLACE "/" ";" target_parts "${target}")
    list(GET target_parts 0 target_top)
    set(why "")
    if(target_top STREQUAL "player" AND NOT top STREQUAL "player")
      set(why "nothing below the player includes it")
    elseif(top STREQUAL "platform" AND DEFINED rank_of_${target_top})
      set(why "the platform never includes app code")
    elseif(DEFINED rank_of_${top} AND DEFINED rank_of_${target_top}
           AND rank_of_${target_top} GREATER rank_of_${top})
      set(why "${target_top}/ is a layer above ${top}/")
    elseif(top STREQUAL "platform" AND target_top STREQUAL "platform")
      platform_rank("${parts}" own)
      platform_rank("${target_parts}" theirs)
      set(unplaced "")
      foreach(r IN ITEMS "${own}" "${theirs}")
        if(r MATCHES "^unknown:(.*)")
          set(unplaced "${CMAKE_MATCH_1}")
        endif()
      endforeach()
      if(unplaced)
        set(why "platform/${unplaced} has no layer yet: give it one in tests/layering/IncludeLayers.cmake")
      elseif(theirs GREATER own)
        set(why "a layer above its own")
      endif()
    endif()
    if(why)
      message("src/${file}: includes \"${target}\": ${why}")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "${problems} include(s) point up the layers")
endif()
