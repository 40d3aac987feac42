# One static library per area. Other targets reach the area's headers only through the area's include folder in
# the build tree, which holds nothing but links to those headers, spelled as the sources write them
# ("engine/core/World.h", "net/MsgPacket.h"). A target therefore sees its own area and the areas it depends on, and
# an include of any other area does not compile.
#
#   vornith_area(<target>
#     [SOURCES <file>...]     default: the *.cpp files of the calling folder
#     [FOLDERS <folder>...]   folders whose headers are public, relative to ROOT; default: the calling folder
#     [HEADERS <file>...]     single public headers, relative to ROOT, where not all of a folder is public
#     [INTERNAL <folder>...]  folders that only the area's own sources see
#     [ROOT <dir>]            what the spelling is relative to; default: src/
#     [DEPS <target>...]      areas and libraries the public headers need
#     [PRIVATE_DEPS <target>...])
function(vornith_area target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "ROOT" "SOURCES;FOLDERS;HEADERS;INTERNAL;DEPS;PRIVATE_DEPS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vornith_area(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_ROOT)
    set(ARG_ROOT "${PROJECT_SOURCE_DIR}/src")
  endif()
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  if(NOT ARG_FOLDERS AND NOT ARG_HEADERS)
    file(RELATIVE_PATH ARG_FOLDERS "${ARG_ROOT}" "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()

  set(public_dir "${PROJECT_BINARY_DIR}/include/${target}")
  set(internal_dir "${PROJECT_BINARY_DIR}/include/${target}.internal")
  # Links only: removing them leaves the sources alone, and a header that stopped being public is gone.
  file(REMOVE_RECURSE "${public_dir}" "${internal_dir}")
  _vornith_link_headers("${target}" "${ARG_ROOT}" "${public_dir}" ${ARG_FOLDERS} ${ARG_HEADERS})
  _vornith_link_headers("${target}" "${ARG_ROOT}" "${internal_dir}" ${ARG_INTERNAL})

  add_library(${target} STATIC ${ARG_SOURCES})
  vornith_defaults(${target})
  target_include_directories(${target} PUBLIC "${public_dir}")
  if(ARG_INTERNAL)
    target_include_directories(${target} PRIVATE "${internal_dir}")
  endif()
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

function(_vornith_link_headers target root into)
  foreach(path ${ARGN})
    if(NOT EXISTS "${root}/${path}")
      message(FATAL_ERROR "vornith_area(${target}): ${root}/${path} does not exist")
    endif()
    cmake_path(GET path PARENT_PATH parent)
    file(MAKE_DIRECTORY "${into}/${parent}")
    file(CREATE_LINK "${root}/${path}" "${into}/${path}" SYMBOLIC)
  endforeach()
endfunction()
