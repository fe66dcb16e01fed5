# Fails when a file includes a header from a folder its own folder does not depend on.
#   cmake -DMANIFEST=<folders and what each may include> -DROOT=<source root> -P CheckIncludes.cmake
# The manifest sets TVM_FOLDERS and, per folder F, TVM_ALLOWED_F. Only includes in quotes of a
# header in one of TVM_FOLDERS are held to it; a folder may always include itself.
cmake_minimum_required(VERSION 3.25)
include(${MANIFEST})
set(crossings 0)
foreach(folder IN LISTS TVM_FOLDERS)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
      get_filename_component(included ${header} DIRECTORY)
      if(included STREQUAL folder OR NOT included IN_LIST TVM_FOLDERS)
        continue()
      endif()
      if(NOT included IN_LIST TVM_ALLOWED_${folder})
        message(STATUS "${source} includes ${header}, but ${folder} does not depend on ${included}: link "
                       "its library, or name the folder in HEADERS if only a header-only interface is used")
        math(EXPR crossings "${crossings} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(crossings GREATER 0)
  message(FATAL_ERROR "${crossings} include(s) cross a folder boundary")
endif()
message(STATUS "Every folder includes only what it depends on")
