# cmake -DRULES=<file> -P CheckIncludes.cmake
# Checks the includes of one library's sources; fails, naming every include
# that breaks a rule, when
#  - a header of one of the project's folders lies outside the folders the
#    library may include from (its own and its dependencies'), or
#  - the library must stay free of Qt and a header is one of Qt's.
# An include is resolved as the compiler does: "x.h" beside the including
# file first, then from the repository root ("engine/...", <engine/...>),
# then among Qt's headers; "../" and "./" count wherever they appear.
#
# RULES sets: LIBRARY, ROOT (the repository), PROJECT_FOLDERS (its top-level
# source folders), ALLOWED (folders the library may include from), FOREIGN
# (subfolders of those that are libraries of their own, not among ALLOWED),
# NO_QT, QT_HEADERS (Qt's include folder) and SOURCES.
include(${RULES})

set(search_path "${ROOT}")
if(QT_HEADERS)
  file(GLOB qt_modules LIST_DIRECTORIES true "${QT_HEADERS}/Qt*")
  list(APPEND search_path "${QT_HEADERS}" ${qt_modules})
endif()

# The longest folder of `folders` that `path` (relative to ROOT) lies in; its length, 0 for none.
function(longest_match path folders out)
  set(best 0)
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" length)
    cmake_path(IS_PREFIX folder "${path}" NORMALIZE inside)
    if(inside AND length GREATER best)
      set(best ${length})
    endif()
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# The file an include names, as an absolute path; empty when it is none of ours or Qt's.
function(resolve_include quote name including_dir out)
  set(candidates)
  if(quote STREQUAL "\"")
    list(APPEND candidates "${including_dir}")
  endif()
  foreach(dir IN LISTS candidates search_path)
    cmake_path(ABSOLUTE_PATH name BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE path)
    if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
      set(${out} "${path}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(offences)
foreach(source IN LISTS SOURCES)
  cmake_path(GET source PARENT_PATH including_dir)
  file(RELATIVE_PATH shown_source "${ROOT}" "${source}")
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    if(quote STREQUAL "<")
      set(spelled "<${name}>")
    else()
      set(spelled "\"${name}\"")
    endif()
    resolve_include("${quote}" "${name}" "${including_dir}" header)
    if(NOT header)
      continue()  # a system header, or one that does not exist: the compiler says so
    endif()

    set(from_qt FALSE)
    if(QT_HEADERS)
      cmake_path(IS_PREFIX QT_HEADERS "${header}" NORMALIZE from_qt)
    endif()
    if(from_qt)
      if(NO_QT)
        list(APPEND offences "${shown_source}: #include ${spelled} is a Qt header, and ${LIBRARY} stays free of Qt")
      endif()
      continue()
    endif()

    file(RELATIVE_PATH header "${ROOT}" "${header}")
    longest_match("${header}" "${PROJECT_FOLDERS}" ours)
    if(ours EQUAL 0)
      continue()
    endif()
    longest_match("${header}" "${ALLOWED}" allowed)
    longest_match("${header}" "${FOREIGN}" foreign)
    if(allowed EQUAL 0 OR foreign GREATER allowed)
      list(JOIN ALLOWED ", " may)
      list(APPEND offences "${shown_source}: #include ${spelled} reaches ${header}, but ${LIBRARY} may include only from ${may}")
    endif()
  endforeach()
endforeach()

if(offences)
  foreach(offence IN LISTS offences)
    message(NOTICE "${offence}")
  endforeach()
  message(FATAL_ERROR "${LIBRARY} may not include the headers above: a layer uses the ones below it (its DEPS), "
                      "never the ones above, and a NO_QT library none of Qt's")
endif()
