# quorvix_library(NAME <target> [NO_QT] [EXCLUDE <subdir>...] [DEPS <targets>...])
# A static library from every .cpp below the calling folder (minus EXCLUDE'd
# subfolders, which are libraries of their own). Configuring fails when a file
# includes a header of a library that is not among its DEPS (directly or
# through them): a layer uses the ones below it, never the ones above. NO_QT
# libraries must also never include a Qt header.

# The project's top-level source folders: an include "<folder>/..." is one of ours.
set(QUORVIX_SOURCE_ROOTS platform engine state memories resources view shell editions apps tests)

# The folders a library may include from: its own and those of its DEPS, transitively.
function(_quorvix_allowed_folders target out)
  get_property(folder GLOBAL PROPERTY QUORVIX_FOLDER_${target})
  set(folders ${folder})
  get_property(deps GLOBAL PROPERTY QUORVIX_DEPS_${target})
  foreach(dep ${deps})
    get_property(known GLOBAL PROPERTY QUORVIX_FOLDER_${dep} SET)
    if(known)
      _quorvix_allowed_folders(${dep} dep_folders)
      list(APPEND folders ${dep_folders})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

function(_quorvix_check_layers target sources)
  _quorvix_allowed_folders(${target} allowed)
  string(REPLACE ";" "|" roots "${QUORVIX_SOURCE_ROOTS}")
  foreach(src ${sources})
    file(STRINGS ${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${roots})/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      set(ok FALSE)
      foreach(folder ${allowed})
        string(FIND "${header}" "${folder}/" at)
        if(at EQUAL 0)
          set(ok TRUE)
          break()
        endif()
      endforeach()
      if(NOT ok)
        message(FATAL_ERROR "${src} includes \"${header}\", a layer that ${target} does not build on "
                            "(it may include from: ${allowed})")
      endif()
    endforeach()
  endforeach()
endfunction()

function(quorvix_library)
  cmake_parse_arguments(ARG "NO_QT" "NAME" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  if(ARG_NO_QT)
    foreach(src ${sources})
      file(STRINGS ${src} qt_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
      if(qt_lines)
        message(FATAL_ERROR "${src} includes Qt, but ${ARG_NAME} must stay free of Qt: ${qt_lines}")
      endif()
    endforeach()
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL PROPERTY QUORVIX_FOLDER_${ARG_NAME} ${folder})
  set_property(GLOBAL PROPERTY QUORVIX_DEPS_${ARG_NAME} ${ARG_DEPS})
  _quorvix_check_layers(${ARG_NAME} "${sources}")

  # Headers are included by their path from the repository root: "engine/dsp/RealFft.h".
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  else()
    add_library(${ARG_NAME} INTERFACE)   # a layer with headers only, so far
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# quorvix_test(NAME <target> DEPS <targets>... [LABELS ...] [AUDIO_TESTS <filter>]):
# one GoogleTest binary from every .cpp in the calling folder, each test
# registered with CTest. AUDIO_TESTS (a GoogleTest filter) picks the tests of
# the binary that run on JACK servers of their own: they are labelled audio,
# so test.sh runs them with the other audio tests, one at a time.
function(quorvix_test)
  cmake_parse_arguments(ARG "" "NAME;AUDIO_TESTS" "DEPS;LABELS;ENVIRONMENT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  set(rest_filter)
  if(ARG_AUDIO_TESTS)
    gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_AUDIO_TESTS}"
                         PROPERTIES LABELS "audio;${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}")
    set(rest_filter TEST_FILTER "-${ARG_AUDIO_TESTS}")
  endif()
  gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${rest_filter}
                       PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
