# Link lists that tell the truth: every file of a library under src/ includes only headers of
# the library itself or of libraries it links (directly or through their public links), and a
# library compiles only sources of its own folder. Checked when the build is configured, so a
# header that is reachable only because everything shares the include path fails at once.
#
# kivro_check_link_lists() runs after every target is defined. A folder's files belong to the
# library named for the longest matching prefix below; a folder without an entry belongs to its
# parent's library.
set(KIVRO_FOLDER_LIBRARIES
    base=kivro_base
    platform=kivro_ports
    platform/ports=kivro_ports
    platform/fake=kivro_platform
    platform/ini=kivro_platform_ini
    platform/win32=kivro_platform_win32
    platform/win32/ui=kivro_platform_win32_ui
    imaging=kivro_imaging
    resources=kivro_resources
    engine=kivro_engine
    input=kivro_input
    settings=kivro_settings
    screen=kivro_screen
    calibration=kivro_calibration
    app=kivro_app
    app/win32=kivro_app_win32
    ui=kivro_ui
    ui/win32=kivro_ui_win32)

# The library a path relative to src/ belongs to, or "" when no entry matches.
function(_kivro_owner path out)
  set(best "")
  set(bestLength 0)
  foreach(entry IN LISTS KIVRO_FOLDER_LIBRARIES)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 folder)
    list(GET pair 1 library)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/" AND length GREATER bestLength)
      set(best ${library})
      set(bestLength ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The libraries `target` may use headers of: itself, what it links, and what those pass on.
function(_kivro_reachable target out)
  set(result ${target})
  get_target_property(type ${target} TYPE)
  set(queue "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND queue ${direct})
    endif()
  endif()
  get_target_property(public ${target} INTERFACE_LINK_LIBRARIES)
  if(public)
    list(APPEND queue ${public})
  endif()
  while(queue)
    list(POP_FRONT queue next)
    if(NOT TARGET "${next}" OR next IN_LIST result)
      continue()
    endif()
    list(APPEND result ${next})
    get_target_property(passed ${next} INTERFACE_LINK_LIBRARIES)
    if(passed)
      list(APPEND queue ${passed})
    endif()
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Appends to the list named `listVar` the includes of src/`file` whose library `owner` cannot reach.
function(_kivro_check_includes file owner listVar)
  set(src ${PROJECT_SOURCE_DIR}/src)
  _kivro_reachable(${owner} reachable)
  set(found "${${listVar}}")
  file(STRINGS ${src}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
    if(NOT EXISTS ${src}/${header})
      continue()
    endif()
    _kivro_owner("${header}" library)
    if(library AND TARGET ${library} AND NOT library IN_LIST reachable)
      string(APPEND found "\n  src/${file} (${owner}) includes ${header} of ${library}, which "
                          "${owner} does not link")
    endif()
  endforeach()
  set(${listVar} "${found}" PARENT_SCOPE)
endfunction()

# Every target defined in `dir` and below.
function(_kivro_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _kivro_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} "${targets}" PARENT_SCOPE)
endfunction()

function(kivro_check_link_lists)
  set(src ${PROJECT_SOURCE_DIR}/src)
  set(problems "")

  # Headers: checked against the library of their folder.
  file(GLOB_RECURSE headers RELATIVE ${src} ${src}/*.h)
  foreach(file IN LISTS headers)
    _kivro_owner("${file}" owner)
    if(owner AND TARGET ${owner})
      _kivro_check_includes("${file}" ${owner} problems)
    endif()
  endforeach()

  # Sources: checked against the library that compiles them, which must be one of their folder.
  _kivro_targets_below(${src} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(IS_PREFIX src "${path}" NORMALIZE inside)
      if(NOT inside)
        continue()
      endif()
      cmake_path(GET path PARENT_PATH sourceDir)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${src})
      _kivro_owner("${path}" sourceOwner)
      cmake_path(COMPARE "${sourceDir}" EQUAL "${dir}" sameFolder)
      if(NOT sameFolder AND NOT sourceOwner STREQUAL target)
        string(APPEND problems "\n  ${target} compiles src/${path}, a source of ${sourceOwner}")
      endif()
      _kivro_check_includes("${path}" ${target} problems)
    endforeach()
  endforeach()

  if(problems)
    message(FATAL_ERROR "Link lists that do not tell the truth:${problems}\n"
                        "Link the library whose header is used (target_link_libraries), or move "
                        "the file to the library it belongs to.")
  endif()
endfunction()
